#pragma once
// MagazineClipController: the bullet HUD of a battle. So far a stand-in for the weapon change:
// a reward weapon arrives with a full clip.

#include <memory>

#include "data/TableDefines.h"
#include "engine/scene/Component.h"

class PlayerInfo;

class MagazineClipController : public km::Component {
public:
    // The clip and ammo display for a new weapon in hand; a reward weapon fills its clip.
    void OnChangeWeapon(const corvane::WeaponDefine& weapon, const std::shared_ptr<PlayerInfo>& player,
                        bool isReward);
};
