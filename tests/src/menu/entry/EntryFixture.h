#pragma once
// Fixture for the level entry panel and the rating prompts: the battle fixture (built content,
// tables, data core) with helpers to open the panel, press its buttons and read the roller.

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "frame/async/AsyncTask.h"
#include "menu/entry/EnterViewPanel.h"
#include "rewards/RandomDrawManager.h"
#include "rewards/RandomRewardExhibition.h"
#include "services/ads/AdManager.h"
#include "src/battle/BattleFixture.h"

namespace entrytest {

class EntryTest : public battletest::BattleTest {
protected:
    void TearDown() override {
        AdManager::SetRewardedProvider(nullptr);
        BattleTest::TearDown();
    }
    static void Seconds(double s) {
        const int frames = static_cast<int>(s * 60.0 + 0.5);
        Step(frames);
    }
    static bool Press(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->Press(); }
    static bool Shown(const km::Handle<km::Button>& b) {
        return b.Get() && b.Get()->GetGameObject()->IsActiveSelf();
    }
    static bool Usable(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->interactable; }
    static RandomDrawManager* Roller(EnterViewPanel* p) { return p->randomManager.Get(); }
    static bool Playing(const km::Handle<km::ClipPlayer>& player, const char* clip) {
        return player.Get() && player.Get()->IsPlaying(clip);
    }
    void Clear() { ClearTrace(); }
    // Trace lines (without their frame) that are one of `kinds` or start with one and a space.
    std::vector<std::string> Kinds(std::initializer_list<std::string_view> kinds) const {
        std::vector<std::string> out;
        for (const std::string& l : Trace()) {
            const std::string text = l.substr(l.find(' ') + 1);
            for (std::string_view k : kinds)
                if (text == k || text.starts_with(std::string(k) + " ")) out.push_back(text);
        }
        return out;
    }
    // Makes the next rewarded request wait; the answer is kept in `answer`.
    void HoldAds() {
        AdManager::SetRewardedProvider([this](AdManager::Answer a) { answer = std::move(a); });
    }
    AdManager::Answer answer;
};

}  // namespace entrytest
