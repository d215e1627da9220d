#pragma once
// ArcheryAdapter: an alternative bullet display that a scene may carry. When it starts it keeps
// its object across scene loads, marks six battle events permanent and listens to them:
//   "BATTLE_ENTER" (AimController*)                      as "BATTLE_RESET" with Disable, no cancel
//   "BATTLE_RESET" (AimController*, Shoot_Status, bool)  loads the bullet into the bow's arrow node
//   "SHOOT_GO" (const ShootData*)                        currBullet->OnFire
//   "SHOOT_DONE" (float, bool)                           currBullet->OnDone
//   "SHOOT_MISS" (float)                                 currBullet->OnMiss
//   "REUSE_BULLET" ()                                    currBullet->OnReuse
// Loading (a routine): the template "Prefabs/Bullet1_3" is requested from the built-in resources
// and awaited; then the arrow node (kArrowNode below the aim transform) is awaited frame by frame;
// when it has no child "Bullet" an instance named "Bullet" goes under it and its BulletController
// becomes currBullet; the current bullet is then hidden. Nothing in the game sends these events,
// so the path stays idle. Main thread only.

#include <string_view>
#include <vector>

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "shooting/bullet/BulletController.h"
#include "shooting/shooter/ShootStates.h"

class AimController;

class ArcheryAdapter : public km::Component {
public:
    static constexpr std::string_view BULLET_NAME = "Bullet1_3";
    static constexpr std::string_view kBulletTemplate = "Prefabs/Bullet1_3";
    static constexpr std::string_view kArrowNode =
        "Arm(Clone)/root/weapon_mount/Bow(Clone)/Scalar/anim_node/root_LongBow_joint/arrow_joint/arrow_root/"
        "Arrow/ArrowObj/root";

    km::Handle<corvane::BulletController> currBullet;

    void OnBattleEnter(AimController* aim);
    void OnBattleReset(AimController* aim, Shoot_Status previous, bool isCancelShoot);
    void OnShootGo(const ShootData* data);
    void OnShootDone(float target, bool needCloseup);
    void OnShootMiss(float target);
    void OnBulletReuse();

    void Start() override;

private:
    km::Routine LoadBullet(km::Handle<km::GameObject> humanTf);

    std::vector<km::Subscription> listeners_;
};
