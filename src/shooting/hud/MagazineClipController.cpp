#include "shooting/hud/MagazineClipController.h"

#include "engine/content/ComponentRegistry.h"
#include "shooting/player/PlayerInfo.h"

void MagazineClipController::OnChangeWeapon(const corvane::WeaponDefine& weapon,
                                            const std::shared_ptr<PlayerInfo>& player, bool isReward) {
    if (!player || !isReward) return;
    if (weapon.clipCapcity > 0)
        player->ModifyBulletsClip(weapon.clipCapcity);
    else
        player->ResetBulletsClip();
}

KM_COMPONENT(MagazineClipController, "MagazineClipController");
