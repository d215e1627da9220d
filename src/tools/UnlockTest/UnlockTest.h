#pragma once
// UnlockTest: the scene component of the developer scene "UnlockTest" (`kestrelmark --scene
// UnlockTest`). When it is made it brings up the framework (DevScene.h) and adds a "CameraShop"
// camera unless the scene has one. Once the framework is up it opens the test result panel
// "UnPack/UnlockTestResult" (the older end screen holding the reward track, the hidden 3D unlock
// screen and the purchase suggestion) and runs, for the best level, what that end screen does
// for a first clear, with `rewardText` in place of the Level row's reward:
//   - nothing when the level's reward counts as taken or the text holds no entry;
//   - the track for the level (SetButtonInfo on the first track up to level 20, else the second);
//   - a weapon first entry: the ids of every entry but the advert-reward weapons, in order, go to
//     the 3D screen's BatchActive at once; a currency first entry: the dollars (sub-type 1) and
//     diamonds (sub-type 2) are summed;
//   - the track's open clip (cover, or box above level 80), and its length plus 0.1 s later the 3D
//     screen shows with PopupAni (weapons) or RewardCurrency (currency) and the level's reward is
//     recorded as taken.
// Without the panel it logs one line and does nothing.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class WinOrLosePanel;

class UnlockTest : public km::Component {
public:
    static constexpr const char* kPanelPath = "UnPack/UnlockTestResult";
    static constexpr float kShowDelay = 0.1f;

    std::string rewardText = "0:83:1|0:84:1|0:94:1";

    void Awake() override;

    // The open result panel (null before the framework is up).
    WinOrLosePanel* panel() const { return panel_.Get(); }

private:
    void Run();

    km::RoutineHandle wait_;
    km::Handle<WinOrLosePanel> panel_;
};
