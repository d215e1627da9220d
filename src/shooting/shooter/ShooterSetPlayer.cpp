// Binding a match: the stand-in of the shooter's match set-up.
#include "battle/StaticObjectManager.h"
#include "battle/root/LevelHelper.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/events/Messenger.h"
#include "frame/async/CorvaneGame.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"

void Shooter::SetPlayer(GameType /*gameType*/, std::shared_ptr<PlayerInfo> player, FieldManager* /*fm*/,
                        BaseShootView* view, std::function<void()> done) {
    mCurPlayer_ = std::move(player);
    baseView = view ? view->GetHandleAs<BaseShootView>() : km::Handle<BaseShootView>();
    auto* shootView = dynamic_cast<ShootView*>(view);
    mView = shootView ? shootView->GetHandleAs<ShootView>() : km::Handle<ShootView>();
    OnAttendAnimEnd = std::move(done);
    startListener_.Cancel();
    if (LevelHelper::IsInGame()) {
        StartAnimation();
        return;
    }
    km::Messenger::MarkAsPermanent(LevelHelper::kStart);
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    startListener_ = km::Subscription(km::Messenger::AddListener<>(LevelHelper::kStart, [self] {
        if (Shooter* s = self.Get()) {
            s->startListener_.Cancel();
            s->StartAnimation();
        }
    }));
}

void Shooter::StartAnimation() {
    if (mCurPlayer_) {
        corvane::TableData* tables = DataManager::Instance().csvData.get();
        const corvane::LevelDefine* level =
            tables ? tables->GetLevelByID(mCurPlayer_->choosenFieldID) : nullptr;
        if (level) {
            const int32_t weaponId = corvane::Player::instance().GetWeaponInUse(level->fittedWeapon);
            if (corvane::Game* host = corvane::Game::instance())
                km::Routines::Start(host->GetGameObject(),
                                    StaticObjectManager::SwapWeaponNew(weaponId, false, [](bool) {}),
                                    "SwapWeaponNew");
        }
    }
    loadStatus = Shoot_Res_Status::All_Done;
    Status(Shoot_Status::Idle);
    if (OnAttendAnimEnd) OnAttendAnimEnd();
}
