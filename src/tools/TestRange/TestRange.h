#pragma once
// TestRange: the developer's shooting range (scene "TestRange", a development start with
// `kestrelmark --scene TestRange`). A touch on it becomes a shot record without a match, field or
// battle loader around it.
//
// When it is made it adds the start-up object ("Global", with Global, BGMusic and UIManager)
// unless one exists, so start-up runs and the scene can be loaded again, and the splash's
// shooting sounds ("Prefabs/GunSounds", a SoundController) unless a sound controller exists. Once the tables
// are published it sets up one shooter on level 1:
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
//   - the follow camera's home, its impact effects and its end of track (the round driver below);
//     the range's root as the loaded field (StaticObjectManager::goField, with its child
//     "ground" where missed arrows are parked);
//   - the drag detector out of watch mode, the crosshair and entrance load bits and the status
//     Idle;
//   - the arm told of each aim start (OnAim), as the battle view does;
//   - the weapon rig (blank weapon, arm, weapon model, crosshair) assembled around the shooter
//     by the battle loader's SwapWeaponNew; when it is in place the range's holders are the
//     shooter's again and a new projectile pool (ArrowManager, cleared first, as every scene load
//     does) for the weapon's arrow row gives its first arrow to the first holder, setting the
//     projectile load bit, and for a shotgun a fake arrow of the pool to each other holder.
// The round driver: at each end of track the shot costs a bullet (CostBullet) and the arm is
// called as the battle view calls it: OnReload with bullets left in the clip, else the clip is
// refilled with min(capacity, shots left) through OnWeaponFill(count, none, the end of the fill)
// and, but for shotguns and machine guns, OnIdle; the shooter's isFillingBullet holds until the
// fill ends. Then a fresh arrow of the pool goes on the holder, the shooter's bulletFlying is
// cleared and PlayerOnReady(false, false, false) runs, so a script fires shot after shot. With no
// shot left nothing is re-armed: the seventh shot is the last.
// The magazine corner on the range's canvas (`clipController`) gets the calls the battle view
// makes: OnInit with the challenge when the range is set up, ShowCurrBullets after each shot's
// cost, OnFillBullets when a refill ends; key e ends the match: shooting stops and the
// left-bullet bonus (RecoveryLeftBullets) runs, once.
// Keys 1 to 6 turn the rig's root to a lane: yaw 0, 20, 40, -20, -40 and 60 degrees. Key s puts
// shotgun 61 in hand and key r rifle 81 through SwapWeaponNew (the arrow in hand is destroyed;
// the loader writes the player's weapon; then the holders and a new pool as above).
// Without the level or weapon row (no player) it logs one line and sets nothing up.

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

class ArrowManager;
class MagazineClipController;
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
    km::Handle<MagazineClipController> clipController;

    // The set-up's results (null until the tables are published).
    Shooter* shooter() const;
    km::GameObject* rig() const { return rig_.Get(); }
    const std::shared_ptr<PlayerInfo>& player() const { return player_; }

    void Awake() override;
    void Update() override;

private:
    void SetUp();
    void BindAim(Shooter& s);
    // A new pool for the weapon in hand, and its first arrow.
    void NewPool();
    // An arrow of the pool (with its fake arrows for a shotgun) on the holders, when it comes.
    void TakeArrow();
    // The end of a shot's track.
    void RoundEnd();
    // The weapon rig assembled (or swapped) by the battle loader; then the range's holders and a
    // new pool.
    void Swap(int weaponId);
    // The shot costs a bullet and the arm reloads or refills as the battle view has it; false
    // when no shot is left.
    bool CostShot(Shooter& s);
    // The battle view's calls on the magazine corner.
    enum class MagazineStep { Init, Shot, Filled, MatchEnd };
    void Magazine(MagazineStep step);

    km::Handle<km::GameObject> rig_;
    std::shared_ptr<PlayerInfo> player_;
    std::shared_ptr<TargetManager> targetMgr_;
    std::shared_ptr<ArrowManager> pool_;
    // The range's projectile holders on the aim pivot.
    std::vector<km::Handle<km::GameObject>> holders_;
    km::RoutineHandle wait_;
    // The last strength printed (the picture starts hidden).
    std::string assist_ = "-1.00";
    corvane::ChallengeDataDefine challenge_;
    bool matchEnded_ = false;
};
