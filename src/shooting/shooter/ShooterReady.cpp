// The match steps the draw and the release call: the dungeon bullet check and the reset after a
// shot or a cancel.
#include "battle/view/PauseCtrl.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "frame/core/Core.h"
#include "frame/input/InputHelper.h"
#include "frame/input/InputManager.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"

using Qel::Sound::SoundEnum;
using Qel::Util::DragProcessor;
using Qel::Util::InputHelper;

namespace {

// Dungeon bullets a weapon may use in one dungeon cell battle.
constexpr int kDungonBullets = 10;

}  // namespace

// Outside a dungeon cell, or without a proxy, there is no limit. Inside, the stored number counts
// bullets used: 9 passes, while 10 pauses the battle and tells the view. A weapon with no entry is
// refused without that notice.
bool Shooter::CheckBulletCount() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    if (!proxy || proxy->param().cellIndex == 0) return true;
    const int weaponId = CurWeaponId();
    auto bullets = corvane::Player::instance().GetDungonBullets();
    if (!bullets.Contains(weaponId)) return false;
    if (bullets.Get(weaponId, 0) < kDungonBullets) return true;
    if (ShootView* view = mView.Get()) {
        if (PauseCtrl* pause = view->pauseCtrl.Get()) pause->PauseOrStart(true);
        view->OnDungonBulletsRunout();
    }
    return false;
}

void Shooter::PlayerOnReady(bool isCancelShoot, bool isNewRound, bool needFillBullets) {
    const WeaponType type = CurWeaponType();
    DragProcessor::SetActivated(!isNewRound && !needFillBullets);
    // Runs after the general rule and overrides it: practice with more than one round keeps
    // dragging open even on a new round or a refill.
    if (mCurPlayer_ && mCurPlayer_->maxRoundIndex > 0 && IsTargetPractice())
        DragProcessor::SetActivated(true);
    if (type == WeaponType::Shotgun && !isNewRound && InputHelper::IsPress())
        if (Qel::Util::InputManager* in = input.Get()) in->ForceDragging();
    if (type == WeaponType::Riflt || isNewRound) ResetAvatarPose();

    // Kept before the Status calls below, because OnBattleReset needs the state the reset started
    // from.
    const Shoot_Status previous = _status;
    // A shotgun that is not loosing goes idle within the round and keeps its scope camera.
    // Everything else sets the scope camera up again, but only a rifle, or a machine gun with the
    // finger up, goes idle; a held machine gun keeps its status and can go on firing.
    if (type == WeaponType::Shotgun && _status != Shoot_Status::Loosing && !isNewRound) {
        Status(Shoot_Status::Idle);
    } else {
        if (type == WeaponType::Riflt || (type == WeaponType::Machinegun && !InputHelper::IsPress()))
            Status(Shoot_Status::Idle);
        InitScopeCam(CurWeaponId());
    }
    stopSoundFx(SoundEnum::SE_READYBREATH);
    stopSoundFx(SoundEnum::SE_BINGOLINE);
    trackDic.clear();
    if (km::ParticleSystem* fx = FxShootReady.Get()) fx->Stop();
    if (ArmController* arm = armCtrl.Get()) arm->OnBattleReset(aimCtrl.Get(), previous, isCancelShoot);
    // A finger still down keeps the current animation, and the machine gun is left out altogether.
    if (type != WeaponType::Machinegun && !InputHelper::IsPress()) PlayBowAnimation(Bow_Anim::idle);
}
