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
#include "targets/fields/FieldManager.h"

void Shooter::SetPlayer(GameType /*gameType*/, std::shared_ptr<PlayerInfo> player, FieldManager* fm,
                        BaseShootView* view, std::function<void()> done) {
    mCurPlayer_ = std::move(player);
    baseView = view ? view->GetHandleAs<BaseShootView>() : km::Handle<BaseShootView>();
    auto* shootView = dynamic_cast<ShootView*>(view);
    mView = shootView ? shootView->GetHandleAs<ShootView>() : km::Handle<ShootView>();
    OnAttendAnimEnd = std::move(done);
    mFm = fm;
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
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    auto entranceEnded = [self](Shoot_Res_Status) {
        Shooter* s = self.Get();
        if (!s) return;
        s->loadStatus = Shoot_Res_Status::All_Done;
        s->Status(Shoot_Status::Idle);
        if (s->OnAttendAnimEnd) s->OnAttendAnimEnd();
    };
    // The view owns the field environment: once it is gone there is no entrance to play.
    if (!baseView.Get()) mFm = nullptr;
    if (mFm)
        mFm->PlayAttend(entranceEnded);
    else
        entranceEnded(Shoot_Res_Status::AttendAnim);
}
