#pragma once
// GameMediator: the menu root's mediator (MediatorPlug Game 2 on "UnPack/GameRootNew"). It takes
// the root's GameView and the level-progress record when it is made and registers itself with
// the view. Its one interest is "ready", which the root's creator sends right after creating it:
//   - with the last match's phase None: ShowLevels (the level list, the map, "UI_OPEN" Level);
//   - otherwise showWinOrLose. A win is consumed (PlayerProxy::changeParam with the battle's game
//     type: best level and medal, the phase reset, a save) and shown by the view's result screen,
//     with "UI_OPEN" Vectory. A loss that no screen consumed is consumed the same way (its phase
//     reset) and the level map is shown, so the menu is never left blank, with "UI_OPEN" Failure.
//
// InitLevel: one entry per ChallengeData row in table order, skipping rows whose Level row has
// game type 2 (the dungeon's levels). The cell action (handed to the entry panel) sends
// "ENTER_LEVEL_CS" for an entry without a row; else, unless a level entry is under way, it sets
// the battle parameters (target practice, the current hand), fades the music out over 1 s and
// loads the row's field. enterLevel, the result screen's try-again action, starts the level of
// the result shown (the view's currLevel, the battle's level) the same way. DoJobPractice asks
// for an actual-combat battle, which the loader never starts; it loads nothing.
//
// checkMuteFlag(flag) reads the stored mute flags of the level-progress record (a stored value
// that is not a MuteType member counts as None), clears the bits of `flag` when all of them are
// set and sets them otherwise, stores the result (PlayerProxy::MuteType; the record is not saved
// here) and, for BG alone, raises MuteChanged on the game state machine with the new value
// (int16_t) as the payload; it returns the new flags. SwitchBgm passes BG, SwitchSound SoundEff.
// Without a data core nothing is stored and None comes back. Main thread only.

#include <string>
#include <vector>

#include "engine/mvc/Mediator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "frame/sound/MuteType.h"
#include "menu/GameView.h"
#include "menu/entry/StageWrapperData.h"

namespace Qel::Data {
class PlayerProxy;
}

class GameMediator : public km::Mediator {
public:
    static constexpr const char* NAME = "GameMediator";
    static constexpr const char* kEnterLevelCS = "ENTER_LEVEL_CS";

    GameMediator(std::string name, km::GameObject* view);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const km::Notification& notification) override;

    void ShowLevels();
    void InitLevel();
    void showWinOrLose();
    void enterLevel();
    void DoJobPractice(int32_t stageId);
    // The cell action: what the entry panel's Play runs for the chosen entry.
    void OnCellAction(const StageWrapperData& entry);

    GameView* View() const { return view_.Get(); }
    const std::vector<StageWrapperData>& allChallenges() const { return allChallenges_; }

    static Qel::Sound::MuteType SwitchBgm();
    static Qel::Sound::MuteType SwitchSound();
    static Qel::Sound::MuteType checkMuteFlag(Qel::Sound::MuteType flag);

private:
    void ShowMap();
    static void StartLevel(int32_t level);

    km::Handle<GameView> view_;
    Qel::Data::PlayerProxy* pProxy = nullptr;
    std::vector<StageWrapperData> allChallenges_;
};
