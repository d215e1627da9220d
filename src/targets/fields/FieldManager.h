#pragma once
// FieldManager: brings the loaded field to life for one battle. The shooting view makes one
// when it starts loading and calls Load with the level's field rows: the field's looping
// ambience, its entrance clip (a camera fly-in on the object tagged "amsound", one of the level
// row's attendAnims picked at random from the engine's random source) and, for target
// practice, its environment particles in the variant of the device tier, under the object tagged
// "FxTemporaire". The shooter plays, freezes and skips the entrance clip; wind turns the field's
// "sky" clouds and reaches the field plugin. A field object without a plugin takes no wind
// itself (the sky still turns).
//
// The plugin is taken from the held field object (StaticObjectManager::goField) when the
// manager is made. Timed calls hold the manager weakly. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableDefines.h"
#include "data/progress/PlayerParameter.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "shooting/shooter/ShootStates.h"
#include "targets/fields/BaseField.h"

class FieldManager {
public:
    using JobDone = std::function<void(Shoot_Res_Status)>;

    FieldManager();

    // The entrance clip has ended, was skipped or does not exist; the shooter also sets it.
    bool AttendAnimOk = false;
    // The environment particle objects made for the field.
    std::vector<km::Handle<km::GameObject>> m_EnvParticles;
    // The clip player of the object tagged "amsound" (the animated camera holder).
    km::Handle<km::ClipPlayer> m_attend;
    // The entrance clip chosen for this battle; empty when none.
    std::string attendAnimName;
    // The field object's plugin; none when it has none.
    km::Handle<BaseField> mField;
    // Length in seconds of the entrance clip as last played.
    float finishedTime = 0.0f;

    // Ambience (EnvSoundName, looped at volume 1 as a sound effect), the entrance clip
    // ("Prefabs/Environment/<name>", loaded at once) and, for target practice only, the particles:
    // for each '|'-piece of EnvParticleName the template "Prefabs/Effect/<piece><tier>" with the
    // tier "lowend", "middleend" or "highend", loaded in the background and put under
    // "FxTemporaire" as it arrives. Empty or "none" names mean no sound or no particles.
    void Load(const corvane::FieldDataDefine& cfg, const corvane::FieldShapeDataDefine& shapeCfg,
              GameType gameType);
    // Plays the entrance clip at speed 1; when it has run its length, `jobdone(AttendAnim)` and
    // AttendAnimOk. Without a clip both at once. The end call is bound to the field object, so
    // cancelling that object's tweens cancels it. `jobdone` may be empty.
    void PlayAttend(const JobDone& jobdone);
    // Skips a running entrance clip: stops it, puts the camera holder back at local (0, 5, 0)
    // unturned, cancels the field object's tweens (the pending end call among them), then
    // AttendAnimOk and `jobdone(AttendAnim)`. Nothing once the clip has ended or without a holder.
    void JumpAttend(const JobDone& jobdone);
    // Freezes the entrance clip where it is (speed 0) until it is played again.
    void SafePause();
    // The "sky" animator of the field object runs at clamp(|wind|² × 0.001, 0.0001, 0.002) and
    // plays "windcloud" for wind.x > 0, else "windcloudcounterwise"; then the plugin's wind.
    // Nothing without a field object.
    void windTakeEffect(const glm::vec3& wind);

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>('\0');
};
