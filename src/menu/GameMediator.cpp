/*
 * Decides what a freshly created menu root shows and turns the player's choice into a battle. The
 * ready notification leads either to the level map or to the outcome of the last match, judged by
 * the phase in the stored record. Level entries are rebuilt from the tables and handed to the view
 * together with a callback, through which the chosen entry comes back here. Starting a level
 * writes the battle parameters first and then asks for the field. The mute switches are static and
 * work on the record alone, so the settings panels can call them without a mediator.
 */
#include "menu/GameMediator.h"

#include <cstdint>

#include "battle/StaticObjectManager.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/events/Messenger.h"
#include "engine/mvc/Notification.h"
#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/sound/SoundManager.h"
#include "frame/state/GamePlayFSM.h"
#include "menu/GameView.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIEnum.h"

using Qel::Data::PlayerProxy;
using Qel::Sound::MuteType;
using Qel::Sound::MuteTypeCls;

namespace {

// Null until the data core exists, so callers check the result.
PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<PlayerProxy>() : nullptr;
}

void Open(UIEnum::Value screen) {
    km::Messenger::Broadcast(kUiOpen, UIEnum(screen));
}

}  // namespace

GameMediator::GameMediator(std::string name, km::GameObject* view) : km::Mediator(std::move(name), view) {
    pProxy = Proxy();
    if (GameView* v = view ? view->GetComponent<GameView>() : nullptr) {
        // The handle is stored before registering, so view_ already resolves when the view gets
        // this mediator.
        view_ = v->GetHandleAs<GameView>();
        v->registerMediator(this);
    }
}

std::vector<std::string> GameMediator::ListNotificationInterests() const {
    return {Notify::kReady};
}

void GameMediator::HandleNotification(const km::Notification& notification) {
    if (notification.GetName() != Notify::kReady) return;
    if (pProxy && pProxy->shootParam().phase != ShootPhase::None)
        showWinOrLose();
    else
        ShowLevels();
}

void GameMediator::ShowMap() {
    // Order matters: the entries are built first, and the worker is set before showLevels, which
    // passes it on to the map.
    InitLevel();
    GameView* v = view_.Get();
    if (!v) return;
    const km::Handle<GameView> view = view_;
    // The view and this mediator live and die with the same root.
    v->worker = [this, view](const StageWrapperData& entry) {
        if (view.Get()) OnCellAction(entry);
    };
    v->showLevels(allChallenges_);
}

void GameMediator::ShowLevels() {
    ShowMap();
    Open(UIEnum::Level);
}

void GameMediator::InitLevel() {
    // Cleared before the tables are checked, so without tables the list ends up empty and not
    // stale.
    allChallenges_.clear();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return;
    for (const corvane::ChallengeDataDefine& row : tables->ChallengeData) {
        const corvane::LevelDefine* level = tables->GetLevelByID(row.ID);
        // A challenge without a Level row is kept; only a row that exists and has type 2 is
        // skipped.
        if (level && level->gameType == 2) continue;
        StageWrapperData entry;
        // Points into the table's own row, so an entry is valid only while that table stays loaded
        // and unchanged.
        entry.challengeData = &row;
        allChallenges_.push_back(entry);
    }
}

void GameMediator::showWinOrLose() {
    // Needs pProxy, which HandleNotification has checked. The outcome is copied and the game type
    // read before changeParam, since that call resets the phase in the record.
    const Qel::Data::PlayerShootParam result = pProxy->shootParam();
    const GameType gameType = pProxy->param().gameType;
    if (result.winLose == WinOrLose::Win) {
        pProxy->changeParam(gameType);
        if (GameView* v = view_.Get()) {
            const km::Handle<GameView> view = view_;
            v->showWinOrlose(*pProxy, [this, view] {
                if (view.Get()) enterLevel();
            });
        }
        Open(UIEnum::Vectory);
        return;
    }
    // A lost match that no screen consumed: consume it as a loss and show the map, so the menu
    // is not left without one.
    pProxy->changeParam(gameType);
    ShowMap();
    Open(UIEnum::Failure);
}

void GameMediator::StartLevel(int32_t level) {
    // Static, so it fetches the record itself and does not use pProxy. Without a record no battle
    // is set up and no field is loaded.
    PlayerProxy* proxy = Proxy();
    if (!proxy) return;
    proxy->create(1, 100, 100, 100, level, proxy->curHand(), GameMode::Play, GameType::TargetPractice, 0);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
    StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, false);
}

void GameMediator::OnCellAction(const StageWrapperData& entry) {
    if (!entry.challengeData) {
        // An entry without a row is only announced by its stage id; it returns before the
        // repeat-call guard is asked.
        km::Messenger::Broadcast(kEnterLevelCS, entry.stageID);
        return;
    }
    if (PrventMultipleCall::entry()) return;
    StartLevel(entry.challengeData->ID);
}

void GameMediator::enterLevel() {
    if (PrventMultipleCall::entry()) return;
    // The win path shows no map, so the entries may not have been built for this root yet.
    InitLevel();
    GameView* v = view_.Get();
    // The view's level wins when it is above 0, then the stored field, then 0: currLevel 7 gives
    // 7, while currLevel 0 with a stored field 5 gives 5.
    const int32_t level =
        v && v->currLevel > 0 ? v->currLevel : (pProxy ? pProxy->param().choosenFieldID : 0);
    StartLevel(level);
}

void GameMediator::DoJobPractice(int32_t stageId) {
    if (PrventMultipleCall::entry()) return;
    PlayerProxy* proxy = Proxy();
    if (!proxy) return;
    proxy->create(1, 100, 100, 100, stageId, proxy->curHand(), GameMode::Play, GameType::ActualCombat, 0);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
    StaticObjectManager::LoadBattleField(stageId, GameType::ActualCombat, false);
}

MuteType GameMediator::SwitchBgm() {
    return checkMuteFlag(MuteType::BG);
}

MuteType GameMediator::SwitchSound() {
    return checkMuteFlag(MuteType::SoundEff);
}

MuteType GameMediator::checkMuteFlag(MuteType flag) {
    PlayerProxy* proxy = Proxy();
    if (!proxy) return MuteType::None;
    const MuteType stored = MuteTypeCls::FromStored(proxy->MuteType());
    // Works as a toggle: from None, a first call with BG stores BG and a second one returns to
    // None.
    const MuteType next =
        MuteTypeCls::check(stored, flag) ? MuteTypeCls::clear(stored, flag) : MuteTypeCls::set(stored, flag);
    const auto value = static_cast<int16_t>(next);
    proxy->MuteType(value);
    // Raised after the new value is stored, so a handler that reads the record sees the same flags
    // as the payload.
    if (flag == MuteType::BG && QelCore::Core::GameFSM) {
        Qel::FSM::StateParam<Qel::FSM::GameState> param;
        param.obj = value;
        QelCore::Core::GameFSM->handleStateChg(param, Qel::FSM::GameState::MuteChanged);
    }
    return next;
}
