#pragma once
// TestRange: the developer's shooting range (scene "TestRange", a development start with
// `kestrelmark --scene TestRange`). A touch on it becomes a shot record without a match, field or
// battle loader around it.
//
// When it is made it adds the start-up object ("Global", with Global, BGMusic and UIManager)
// unless one exists, so start-up runs and the scene can be loaded again. Once the tables are
// published it sets up one shooter on level 1:
//   - the battle parameters for level 1 (mode Play, target practice) and the battle player from
//     a challenge row made in code (id 1, Count, 7 shots), with CreateSimulate;
//   - the rig (UnPack/ShootScene) at `rigPosition`;
//   - the boxes of `targets` and `penetrableTargets` as round-0 targets of a manager without a
//     match, with rows made in code (ids 9001 and up in that order; Attrib 1, a target that stops
//     projectiles, or 4, one that lets them through);
//   - the miss object behind the farthest target (130 units), under `range`;
//   - kArrowHolders projectile holders on the aim pivot, a crosshair on the crosshair mount whose
//     "cross_center" (0.5 in front of the eye) becomes the scope point;
//   - the aim bound to the match as the match's set-up does (the tuning's free ranges, the eye,
//     the scope point, the range's targets, the player's hand, a finger detector), the weapon in
//     the right hand;
//   - the inset scope picture's strength printed as `shot assist <strength, 2 decimals>` each
//     time the printed value changes (it starts hidden, -1);
//   - the cameras' fields of view and the eye camera's place as the shooter's un-zoomed values;
//   - an arrow of the weapon's arrow template (with the arrow row's hit effect) under the first
//     holder and, for a shotgun, a fake arrow of the same template under each other holder;
//   - the drag detector out of watch mode, the three load bits set and the status Idle.
// Keys 1 to 6 turn the rig's root to a lane: yaw 0, 20, 40, -20, -40 and 60 degrees. Key s puts
// shotgun 61 in hand and key r rifle 81 (the player's weapon is written, then the arrows are made
// again for it). The range re-arms nothing after a shot: one shot per run.
// Without the level or weapon row (no player) it logs one line and sets nothing up.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/progress/PlayerParameter.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class PlayerInfo;
class Shooter;
class TargetManager;

class TestRange : public km::Component {
public:
    // Yaw of each lane, keys 1 to 6.
    static constexpr std::array<float, 6> kLaneYaw = {0.0f, 20.0f, 40.0f, -20.0f, -40.0f, 60.0f};
    // First id of the rows made for the range's targets.
    static constexpr int kFirstRowId = 9001;
    // The hand the range's weapon is held in.
    static constexpr Hand kHand = Hand::RightHand;
    // Projectile holders on the weapon: the arrow's and, for a shotgun, its fake arrows'.
    static constexpr int kArrowHolders = 3;
    // Keys that put a weapon in hand, with the weapon's id.
    static constexpr std::array<std::pair<int, int>, 2> kWeaponKeys = {{{'s', 61}, {'r', 81}}};

    // The range's root (the miss object goes under it) and the boxes to register as targets.
    km::Handle<km::GameObject> range;
    std::vector<km::Handle<km::GameObject>> targets;
    std::vector<km::Handle<km::GameObject>> penetrableTargets;
    glm::vec3 rigPosition{0.0f, 1.5f, 0.0f};

    // The set-up's results (null until the tables are published).
    Shooter* shooter() const;
    km::GameObject* rig() const { return rig_.Get(); }
    const std::shared_ptr<PlayerInfo>& player() const { return player_; }

    void Awake() override;
    void Update() override;

private:
    void SetUp();
    void BindAim(Shooter& s);
    // The arrows of the weapon in hand (the old ones destroyed).
    void LoadArrow();

    km::Handle<km::GameObject> rig_;
    std::shared_ptr<PlayerInfo> player_;
    std::shared_ptr<TargetManager> targetMgr_;
    km::RoutineHandle wait_;
    // The last strength printed (the picture starts hidden).
    std::string assist_ = "-1.00";
};
