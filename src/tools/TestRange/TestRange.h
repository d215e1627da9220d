#pragma once
// TestRange: the developer's shooting range (scene "TestRange", a development start with
// `kestrelmark --scene TestRange`). A touch on it becomes a shot record without a match, field or
// battle loader around it.
//
// When it is made it adds the start-up object ("Global", with Global, BGMusic and UIManager)
// unless one exists, so start-up runs and the scene can be loaded again, and the splash's
// shooting sounds ("Prefabs/GunSounds", a SoundController) unless a sound controller exists. Once
// the tables are published it sets up one shooter on level 1:
//   - the battle parameters for level 1 (mode Play, target practice) and the battle player from
//     a challenge row made in code (id 1, Count, 7 shots), with CreateSimulate;
//   - the rig (UnPack/ShootScene) at `rigPosition`;
//   - the boxes of `targets` and `penetrableTargets` as round-0 targets of a manager without a
//     match, with rows made in code (ids 9001 and up in that order; Attrib 1, a target that stops
//     projectiles, or 4, one that lets them through);
//   - the miss object behind the farthest target (130 units), under `range`;
//   - kArrowHolders projectile holders on the aim pivot;
//   - the inset scope picture's strength printed as `shot assist <strength, 2 decimals>` each
//     time the printed value changes (it starts hidden, -1);
//   - the follow camera's home and its end of track (the round driver below); the range's root as
//     the loaded field (StaticObjectManager::goField, with its child "ground" where missed arrows
//     are parked);
//   - the arm told of each aim start (OnAim), as the battle view does;
//   - the weapon rig (blank weapon, arm model, weapon model, crosshair) made and assembled around
//     the shooter by the battle loader's SwapWeaponNew, each time the scene loads (the parts held
//     from an earlier load died with its rig); when it is in place the range's holders are the
//     shooter's again, and after a swap the (new) crosshair is mounted again (CrosshairLoaded);
//   - then, once, the match set-up: Shooter::SetPlayer(TargetPractice, the player, a field
//     environment of its own without an entrance clip, a TestRangeView, no callback), with the
//     loader's crosshair and arm model as the held ones. The set-up asks the weapon's projectile
//     pool for the first arrow, mounts the crosshair (its "cross_center" the scope point), cues
//     the range's prompt box "Bee_01" once per installation (`shot cue Bee_01`, closed after 1 s)
//     and then makes the shooter Idle.
// The round driver stands in for the match: at each end of track the shot costs a bullet
// (CostBullet) and bulletFlying is cleared; with shots left the previous arrow is re-armed when
// the shooter's rule allows it (never for a shotgun), else a new one is taken from the pool, the
// arm reloads (bullets left in the clip) or refills the clip with min(capacity, shots left) as
// the battle view does (drag input off; a shotgun's refill holds isFillingBullet and ends in the
// shooter's ready hand-over, the others' in the arm's idle, which opens input again), and
// PlayerOnReady(false, false, refill) runs. With no shot left nothing is re-armed: the seventh
// shot is the last.
// The magazine corner on the range's canvas (`clipController`) gets the calls the battle view
// makes: OnInit with the challenge when the range is set up, ShowCurrBullets after each shot's
// cost, OnFillBullets when a refill ends; key e ends the match: shooting stops and the
// left-bullet bonus (RecoveryLeftBullets) runs, once.
// Keys 1 to 6 turn the rig's root to a lane: yaw 0, 20, 40, -20, -40 and 60 degrees; key 8 to the
// machine-gun lane at -60 degrees. After the last granted shot the driver sets isStopShoot, as
// the match does at its end, so a held machine gun fires no more. Key s puts shotgun 61 in hand,
// key r rifle 81, key m machine gun 101 (with its clip) and key b bow 201 (the arm-only rig
// with the arm-swing effects) through SwapWeaponNew (the arrow in hand is
// destroyed; the loader writes the player's weapon and asks a new pool for the next arrow; then the holders
// as above). Without the level or weapon row (no player) it logs one line and sets nothing up.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/TableDefines.h"
#include "data/progress/PlayerParameter.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

#include "battle/view/ShootView.h"

class FieldManager;
class MagazineClipController;
class PlayerInfo;
class Shooter;
class TargetManager;

// The range's shooting view: its obstacle cue prints `shot cue <name>` and closes after 1 s.
class TestRangeView : public ShootView {
public:
    void ShowObstacleCue(const std::string& name, corvane::TargetController* targetCtrl,
                         std::function<void()> doJob) override;
};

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
    static constexpr std::array<std::pair<int, int>, 4> kWeaponKeys = {
        {{'s', 61}, {'r', 81}, {'m', 101}, {'b', 201}}};
    // The machine-gun lane, key 8: its targets stand within 40 units, so each bullet's flight
    // ends before the next launch.
    static constexpr int kMachinegunLaneKey = 8;
    static constexpr float kMachinegunLaneYaw = -60.0f;
    // The machine gun of key m; its swap also gives the battle player its clip.
    static constexpr int kMachinegunId = 101;

    // The range's root (the miss object goes under it) and the boxes to register as targets.
    km::Handle<km::GameObject> range;
    std::vector<km::Handle<km::GameObject>> targets;
    std::vector<km::Handle<km::GameObject>> penetrableTargets;
    // The machine-gun lane's targets: a machine-gun draw switches no colliders on, so they are
    // registered with their colliders on.
    std::vector<km::Handle<km::GameObject>> machinegunTargets;
    glm::vec3 rigPosition{0.0f, 1.5f, 0.0f};
    km::Handle<MagazineClipController> clipController;
    // The weapon button on the range's canvas, shown once the battle parameters are set.
    km::Handle<km::GameObject> weaponButton;

    // The set-up's results (null until the tables are published).
    Shooter* shooter() const;
    km::GameObject* rig() const { return rig_.Get(); }
    const std::shared_ptr<PlayerInfo>& player() const { return player_; }

    void Awake() override;
    void Update() override;

private:
    void SetUp();
    // The match set-up, once the rig is first in place.
    void Bind(Shooter& s);
    void PrintAssist(Shooter& s);
    // The end of a shot's track.
    void RoundEnd();
    // The weapon rig assembled (or swapped) by the battle loader; then the range's holders.
    void Swap(int weaponId, bool takeClip = false);
    // The arm reloads, or refills an empty clip as the battle view has it; true for a refill.
    bool Refill(Shooter& s);
    // The battle view's calls on the magazine corner.
    enum class MagazineStep { Init, Shot, Filled, MatchEnd };
    void Magazine(MagazineStep step);

    km::Handle<km::GameObject> rig_;
    std::shared_ptr<PlayerInfo> player_;
    std::shared_ptr<TargetManager> targetMgr_;
    std::shared_ptr<FieldManager> fieldMgr_;
    km::Handle<TestRangeView> view_;
    bool bound_ = false;
    // The range's projectile holders on the aim pivot.
    std::vector<km::Handle<km::GameObject>> holders_;
    km::RoutineHandle wait_;
    // The last strength printed (the picture starts hidden).
    std::string assist_ = "-1.00";
    corvane::ChallengeDataDefine challenge_;
    bool matchEnded_ = false;
};
