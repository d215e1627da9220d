#pragma once
// ShootMediator: the mediator of one match, made by the shoot root's mediator plug; the match's
// shared state for targets, views and panels. So far what the targets reach: the battle player,
// the level's challenge row, the game type, the shooting view and the handler of a target's
// auto-destroy countdown.
//
// Mediators are held by shared pointer (the facade and the plug keep one); whatever calls back
// into the match later holds it weakly (weak_from_this), so a call after the match is gone does
// nothing. Main thread only.

#include <memory>
#include <string>

#include "battle/view/BaseShootView.h"
#include "data/TableDefines.h"
#include "data/progress/PlayerParameter.h"
#include "engine/mvc/Mediator.h"
#include "engine/scene/Handle.h"
#include "shooting/player/PlayerInfo.h"

class ShootMediator : public km::Mediator, public std::enable_shared_from_this<ShootMediator> {
public:
    static constexpr const char* NAME = "ShootMediator";

    explicit ShootMediator(std::string name = NAME, km::GameObject* view = nullptr);

    // The player of this battle.
    std::shared_ptr<PlayerInfo> CurPlayer;
    // The level's ChallengeData row (the table's own), or none.
    const corvane::ChallengeDataDefine* challenge = nullptr;
    GameType gameType = GameType::TargetPractice;
    km::Handle<BaseShootView> baseView;

    // A target's auto-destroy countdown ran out; nothing to decide yet.
    void OnTargetAutoDestory() {}
};
