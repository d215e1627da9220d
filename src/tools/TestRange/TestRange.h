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
//   - a projectile holder on the aim pivot, a crosshair on the crosshair mount whose
//     "cross_center" (0.5 in front of the eye) becomes the scope point;
//   - the drag detector out of watch mode, the three load bits set and the status Idle.
// Keys 1 to 6 turn the rig's root to a lane: yaw 0, 20, 40, -20, -40 and 60 degrees.
// Without the level or weapon row (no player) it logs one line and sets nothing up.

#include <array>
#include <memory>
#include <vector>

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

    km::Handle<km::GameObject> rig_;
    std::shared_ptr<PlayerInfo> player_;
    std::shared_ptr<TargetManager> targetMgr_;
    km::RoutineHandle wait_;
};
