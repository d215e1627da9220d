#pragma once
// UIEnum: the screens the UI frame opens and closes on the events "UI_OPEN" and "UI_CLOSE". A
// value type whose text is its name, so the messenger's trace line reads `event UI_OPEN Start`.

#include <string_view>

struct UIEnum {
    enum Value : int {
        Splash = 0,
        Start = 1,
        Level = 2,
        Battle = 3,
        Failure = 4,
        Vectory = 5,
        Store = 6,
        AdReward = 7
    };

    Value value = Splash;

    constexpr UIEnum() = default;
    constexpr UIEnum(Value v) : value(v) {}
    constexpr int Int() const { return value; }
    constexpr std::string_view Name() const {
        switch (value) {
            case Splash:
                return "Splash";
            case Start:
                return "Start";
            case Level:
                return "Level";
            case Battle:
                return "Battle";
            case Failure:
                return "Failure";
            case Vectory:
                return "Vectory";
            case Store:
                return "Store";
            case AdReward:
                return "AdReward";
        }
        return "?";
    }
    constexpr operator std::string_view() const { return Name(); }
    constexpr bool operator==(const UIEnum&) const = default;
};

inline constexpr const char* kUiOpen = "UI_OPEN";
inline constexpr const char* kUiClose = "UI_CLOSE";
