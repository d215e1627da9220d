#pragma once
// CrownAccessInfo: the score bar's crown-access widget. On rifle levels a heart that breaks (once)
// at the first score update after an obstacle figure died; on shotgun levels a row of energy
// cells (children 0 to crownPower of `energyParent` shown) that orbs fill from the highest index
// down; 0.5 s after the last one the collected sound and clip play. The score bar drives it only
// while the A/B switch ContrastTest::ArcheryNewCrown is off. Sounds play as effects, not looped,
// at volume 1. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "shooting/record/WeaponType.h"

class PlayerInfo;
class ShootView;

class CrownAccessInfo : public km::Component {
public:
    static constexpr const char* kHeartBrokenClip = "HeartBrokenAni";
    static constexpr const char* kEnergyCollectedClip = "EnergyCollectedAni";
    static constexpr const char* kCellClip = "EneryAni";
    static constexpr const char* kError = "Crown  Access  Info  Error";
    static constexpr float kFlySeconds = 0.5f;
    static constexpr float kCollectedDelay = 0.5f;

    int32_t energyCount = 0;
    int32_t crownPower = 0;
    bool isDie = false;

    // ---- template ----
    km::Handle<km::Image> go_heart_red;
    km::Handle<km::Image> go_heart_gray;
    km::Handle<km::GameObject> energyParent;
    km::Handle<km::GameObject> go_heart;
    km::Handle<km::GameObject> go_energy;
    km::Handle<km::ClipPlayer> ani;
    km::SpriteRef heart_red;
    km::SpriteRef heart_gray;
    km::SpriteRef heart_gray2;

    // Sets the widget up for level `lv`; returns the level's weapon type (rifle without a row).
    WeaponType Init(int32_t lv);
    void OnShootFinished(const std::shared_ptr<PlayerInfo>& curPlayer, WeaponType type, bool isBelleDie);
    // Flies the orb into the next cell, then OnGetEnergon.
    void PlayFlyAnimation(ShootView* view, const std::shared_ptr<PlayerInfo>& curPlayer, km::GameObject* go);
    void OnGetEnergon(const std::shared_ptr<PlayerInfo>& curPlayer);
    // Flies the logo onto the heart and restores the red heart.
    void PlayFlyTargetLogoAni(ShootView* view, const std::shared_ptr<PlayerInfo>& curPlayer,
                              km::GameObject* go);

private:
    // The cell the next orb fills (null when there is none).
    km::GameObject* NextCell() const;
};
