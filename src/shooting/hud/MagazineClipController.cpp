#include "shooting/hud/MagazineClipController.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "frame/async/CorvaneGame.h"
#include "shooting/player/PlayerInfo.h"

int32_t MagazineClipController::LeftBullets(const PlayerInfo& player) {
    if (IsUnlimited(player.bulletsInClip)) return 0;
    return std::max(0, player.bulletsInClip);
}

void MagazineClipController::OnInit(const corvane::ChallengeDataDefine* /*challenge*/,
                                    WeaponType /*weaponType*/, const std::shared_ptr<PlayerInfo>& player) {
    shownUsed = 0;
    if (player) ShowClip(player->bulletsInClip);
}

void MagazineClipController::ShowCurrBullets(int32_t used, int32_t cartridgeAllowance) {
    shownUsed = used;
    ShowClip(cartridgeAllowance);
}

void MagazineClipController::OnFillBullets(int32_t cartridgeAllowance,
                                           const std::shared_ptr<PlayerInfo>& /*player*/) {
    ShowClip(cartridgeAllowance);
}

void MagazineClipController::OnChangeWeapon(const corvane::WeaponDefine& weapon,
                                            const std::shared_ptr<PlayerInfo>& player, bool isReward) {
    if (!player || !isReward) return;
    if (weapon.clipCapcity > 0)
        player->ModifyBulletsClip(weapon.clipCapcity);
    else
        player->ResetBulletsClip();
    ShowClip(player->bulletsInClip);
}

km::RoutineHandle MagazineClipController::RecoveryLeftBullets(
    const std::shared_ptr<PlayerInfo>& player, const corvane::ChallengeDataDefine* /*challenge*/) {
    if (!player) return {};
    std::weak_ptr<PlayerInfo> weak = player;
    return corvane::Game::DelayedCall(
        [weak] {
            if (auto p = weak.lock()) p->curScore += kPointsPerBullet * LeftBullets(*p);
        },
        kRecoveryDelay, GetGameObject());
}

KM_COMPONENT(MagazineClipController, "MagazineClipController");
