#pragma once
// Null-safe callback invocation and collection helpers. A missing collection is a null pointer;
// a missing callback is an empty std::function (or a null function pointer).

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Qel::Util {

class Utils {
public:
    // Calls `callback` with `args` when it is set; otherwise does nothing and gives the result
    // type's empty value (false, 0, null, an empty object).
    template <class F, class... A>
    static auto SafeInvoke(const F& callback, A&&... args) -> std::invoke_result_t<const F&, A...> {
        using R = std::invoke_result_t<const F&, A...>;
        if (!IsSet(callback)) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return callback(std::forward<A>(args)...);
    }

    // Empty the list (or map) when there is one.
    template <class List>
    static void safeClear(List* list) {
        if (list != nullptr) list->clear();
    }
    template <class List>
    static void safeFree(List* list) {
        if (list != nullptr) list->clear();
    }
    template <class Map>
    static void saftyFree(Map* map) {
        if (map != nullptr) map->clear();
    }

    // Whether some item of the sequence equals `element`; false for a missing sequence.
    template <class T, class Seq>
    static bool inArray(const T& element, const Seq* sequence) {
        if (sequence == nullptr) return false;
        for (const auto& item : *sequence)
            if (item == element) return true;
        return false;
    }

    // Appends every item of the sequence to the list, in order; nothing when either is missing.
    template <class Seq, class T>
    static void IEnumrableToList(const Seq* sequence, std::vector<T>* list) {
        if (sequence == nullptr || list == nullptr) return;
        for (const auto& item : *sequence)
            list->push_back(item);
    }

    // A new array with the same items (pointer-like items stay shared); none for a missing one.
    template <class T>
    static std::optional<std::vector<T>> CloneArray(const std::vector<T>* array) {
        if (array == nullptr) return std::nullopt;
        return *array;
    }

    // A new map with the same comparer (or hasher and key test), sized for the source, with the
    // same keys and a clone of every value: value.Clone() when the value type has one, a copy
    // otherwise.
    template <class Map>
    static Map DictionaryDeepCopy(const Map& map) {
        Map copy = MakeLike(map);
        for (const auto& [key, value] : map)
            copy.emplace(key, CloneValue(value));
        return copy;
    }

    // Fails (one error line "obj is null." + message, false) when `flag` is false; true otherwise.
    static bool Assert(bool flag, std::string_view message);

private:
    template <class F>
    static bool IsSet(const F& f) {
        if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
            return f != nullptr;
        } else if constexpr (std::is_constructible_v<bool, const F&>) {
            return static_cast<bool>(f);
        } else {
            return true;  // a lambda or functor is always set
        }
    }

    template <class V>
    static V CloneValue(const V& v) {
        if constexpr (requires {
                          { v.Clone() } -> std::convertible_to<V>;
                      }) {
            return v.Clone();
        } else {
            return v;
        }
    }

    template <class Map>
    static Map MakeLike(const Map& map) {
        if constexpr (requires {
                          map.hash_function();
                          map.key_eq();
                      }) {
            return Map(map.size(), map.hash_function(), map.key_eq());
        } else {
            return Map(map.key_comp());
        }
    }
};

}  // namespace Qel::Util
