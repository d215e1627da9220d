#pragma once
// StaticObjectManager: the static battle loader. Every road into a battle ends in
// LoadBattleField, which writes the trace line `battle load <level> <gameType> <isReplay>`
// (isReplay as True/False), chooses the weapon and starts the loading road: the field (an object
// template, a bundle asset or a scene), the rig parts not already held (blank weapon, arm, weapon
// model, crosshair), then the shooting scene "UnPack/ShootScene" placed at the level's pose with
// the rig assembled in it and the shoot root's HUD and "sready". Between battles it holds the field
// and the rig parts, each named after the table name it was loaded for, so a later battle reuses
// them. A reference may outlive its object: a destroyed object counts as none.
//
// Notifications of a road: "loading" "mute" "in" (replays only); "loadpro" with the field load's
// progress x 0.5, then 0.5 when a field template or bundle asset arrives, 2.0 at the end; then
// "loading" "mute" "out", which ends every road, a failed one too.
//
// Faults handled:
//   - Every wait of a road or a swap ends after kLoadTimeout seconds of real time with one error
//     line naming the missing path; a part with an empty name fails at once. A failed road sends
//     "loadpro" 2.0 and "loading" "out", shows the level carousel and reopens level entry
//     (PrventMultipleCall, as a game type that loads nothing does); a failed swap releases the
//     swap guard and calls back false.
//   - One road at a time: a LoadBattleField during a road is stored (one log line; a newer one
//     replaces a stored one, with one log line). The running road sees it at its next wait, stops
//     before placing the shooting scene, destroys the objects it loaded that no reference holds,
//     sends nothing more, and the stored request starts. A scene load under way is let finish
//     first (it cannot be taken back).
//   - A previous shooting scene still alive is replaced: the held rig parts move out of it to the
//     top level (kept across loads), are mounted in the new one, and the old one is destroyed
//     with its HUD. A previous template or bundle field is destroyed when another field arrives.
//   - The built-in scene loader reports a scene field's change to the game state machine itself;
//     the road reports the change only when the field did not come as a scene.
//   - The older swap's waits (its template, the previous rig's slide out) end the same way after
//     kLoadTimeout seconds of real time: one error line, the guard released, callback(false).
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/TableDefines.h"
#include "data/progress/PlayerParameter.h"
#include "data/store/DataCore.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "frame/core/Core.h"

class ArmController;
class Shooter;

class StaticObjectManager {
public:
    // FieldShapeData.LoadMethod.
    enum LoadMethod : int32_t { Template = 0, BakedScene = 1, Bundle = 2 };
    static constexpr double kLoadTimeout = 10.0;
    static constexpr float kBlankWeaponScale = 5.0f;
    static constexpr int32_t kDefaultRifle = 81;
    static constexpr int32_t kDefaultShotgun = 61;
    static constexpr const char* kFieldSceneObject = "GoField";
    static constexpr const char* kMuzzleEffectNode = "muzzleEffectPos";

    // ---- held objects ----
    // The field: a field template's or bundle asset's instance, or "GoField" of a field scene.
    static km::Handle<km::GameObject>& goField();
    // The rig: blank weapon (root, with the ArmController), arm, weapon model, crosshair.
    static km::Handle<km::GameObject>& goBlankWeapon1();
    static km::Handle<km::GameObject>& goArm1();
    static km::Handle<km::GameObject>& goWeapon1();
    static km::Handle<km::GameObject>& goCrossHair1();
    // Muzzle-flash and muzzle-bullet effects by weapon id (filled by the arm controller).
    static std::map<int32_t, km::Handle<km::GameObject>>& muzzleEffectDic();
    static std::map<int32_t, km::Handle<km::GameObject>>& muzzleBulletEffectDic();
    // True while an in-battle swap runs.
    static bool& isSwaping();
    // The shooting-scene instance the last road placed (none before).
    static km::Handle<km::GameObject>& shootScene();

    // ---- battle entry ----
    // Starts the battle of a level and returns at once. Game types other than TargetPractice
    // load nothing (the analytics event then carries weapon 0). Missing Level, FieldData or
    // FieldShapeData rows: the table's error line, nothing started.
    static void LoadBattleField(int32_t levelId, GameType gametype, bool isReplay);
    // The weapon of a battle on this level: the dungeon weapon (in a dungeon) or the weapon in
    // use for the level's weapon type; when not owned, 61 on a shotgun level and 81 otherwise,
    // stored for good as the weapon in use; a stored advert trial weapon over all of them.
    static int32_t ChooseWeapon(const corvane::LevelDefine& level);
    // Whether a loading road runs now.
    static bool IsLoading();
    // How many battle loads were requested in this process.
    static int LoadRequests();

    // ---- the loading road (routines on the CoroutineProvider) ----
    static km::Routine LoadFieldBeforeJumpScene(int32_t loadMethod, std::string shapeRscName,
                                                int32_t weaponID, int32_t levelId, bool isReplay);
    static km::Routine PreLoadField(int32_t method, std::string shootSceneName, bool isReplay);
    // The older field preload: "loading" "mute" "in", a wait of 1 s, then the field of the shape
    // row loaded and held as PreLoadField does (no level carousel); fieldCfg is not read.
    static km::Routine preLoadField(const corvane::FieldDataDefine& fieldCfg,
                                    const corvane::FieldShapeDataDefine& fieldShapeCfg);

    // ---- assembly ----
    // Places an instance of the shooting-scene template at the level's pose, assembles the held
    // rig in it and runs the shoot root's Init. Returns the instance (null with one error line
    // when the template lacks the shoot root or shooter, or the blank weapon its ArmController).
    static km::GameObject* LoadShootScene(const km::Template& obj, const corvane::LevelDefine& curLevel,
                                          int32_t weaponID);
    // The arm under the arm view (identity pose); the view's armAnimator = its first animator.
    static void AttachArm(ArmController* armCtrl, km::GameObject* armGo, bool showShadow);
    // The weapon model under the node `weaponNode` of parentRoot's tree (posed by the row when
    // its mount values are three each); the view's gunAnimator = its first animator. Without
    // that node: one error line, the model stays where it is.
    static void AttachWeapon(ArmController* armCtrl, km::GameObject* weaponGo, km::Transform* parentRoot,
                             const std::string& weaponNode, const corvane::WeaponResDefine* weaponRes);
    // The arm controller's muzzleEffectPos from parentRoot's tree; with nodes, the shooter's
    // arrow holders become those nodes (an empty entry for a missing one) after the arrows on
    // the previous holders are destroyed.
    static void AttachArrow(Shooter* shooter, km::Transform* parentRoot,
                            const std::vector<std::string>& arrowNodes);
    // The crosshair's local pose from GamePredata's CrosshairTrans.
    static void UpdateCrosshairPos(km::Transform* crosshairTrans);
    // Arm, crosshair and blank weapon held, and the weapon model when weaponResData is given.
    static bool CheckLoadState(const corvane::WeaponResDefine* weaponResData);

    // ---- release ----
    // Forgets the field (the object itself is not destroyed).
    static void safeFree();
    // Destroys the objects named "Arrow" in the held weapon model's tree, then drops the arrow
    // pool.
    static void safeReuse();

    // ---- in-battle swap (a routine the caller runs on a host of its own) ----
    // Replaces the rig parts that differ from the weapon's (destroying the held ones at once),
    // waits for them, re-assembles the rig in the running shooting scene and gives the battle
    // player the weapon; then callback(true). callback(false) at once while another swap runs,
    // and when the swap fails (no weapon row, no running shooting scene, a part that does not
    // arrive in time).
    static km::Routine SwapWeaponNew(int32_t weaponId, bool isRewardWeapon,
                                     std::function<void(bool)> callback);
    // The older swap of one whole rig template ("Prefabs/<srcName>"): the first ArmController's
    // object in the scene slides down to height kSlideHeight in kSlideSeconds and is destroyed;
    // the new rig, placed under the aim controller at (0, -8.5, 1.6) and scale 5, slides up from
    // height kSlideHeight to that place, takes the shooter, the scope, the crosshair placement of
    // the eye camera's field of view (the 80-degree set at exactly 80, else the 50-degree one),
    // the muzzle effects and the shotgun's aim, and the battle player gets the weapon; then
    // callback(true). The held references are not updated (held parts inside the old rig go with
    // it). callback(false) while another swap runs, and when the swap fails (no running shooting
    // scene, no template name, a wait longer than kLoadTimeout).
    static constexpr float kSlideHeight = -10.0f;
    static constexpr double kSlideSeconds = 0.3;
    static km::Routine SwapWeapon(int32_t weaponId, bool isRewardWeapon, std::function<void(bool)> callback);

    // ---- data ----
    // The data core's configuration proxy of type T from the local source (none when there is none).
    template <class T>
    static T* Proxy() {
        return QelCore::Core::DCore
                   ? QelCore::Core::DCore->getConfigProxy<T>(Qel::Data::DataSource::FromLocal)
                   : nullptr;
    }
};
