#pragma once
// CrosshairObject: the crosshair of the weapons that are not machine guns, on the root of a
// crosshair template ("Prefabs/Crosshairs/<the weapon row's crosshair>"). It plays one legacy
// clip per crosshair state (the clip is named after the state) and shows the hit magnifier after
// a shotgun hit:
//   - idle, pull, shoot: hide the magnifier, play the state's clip at the tuning's preparation
//     speed;
//   - hit: show the magnifier, play the hit clip at its own speed;
//   - any other state only becomes the current one.
// Asking for the state already shown does nothing; the state is `intro` once the component has
// started, so an `intro` request then plays nothing. The magnifier may be absent.
// Main thread only.

#include <vector>
#include "engine/anim/ClipPlayer.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "shooting/shooter/ShootStates.h"

class CrosshairObject : public km::Component {
public:
    // Plays the state clips (set on the template).
    km::Handle<km::ClipPlayer> m_anim;
    Bow_Anim mCurStatus = Bow_Anim::idle;
    // Shown in `hit`, hidden in idle, pull and shoot; may be absent.
    km::Handle<km::GameObject> hitMagnify;
    // The crosshair's sprites (the wide-range reward swaps them: ring parts and the point).
    std::vector<km::Handle<km::SpriteRenderer>> list;

    void Start() override { mCurStatus = Bow_Anim::intro; }

    void PlayAnim(Bow_Anim toStatus);
    // The idle clip at the preparation speed; the state stays (a weapon change to or from a
    // shotgun).
    void OnChangeShotGun();
    // The machine-gun form: idle plays only once the previous state's clip has stopped; pull,
    // end and stand play their clip; shoot plays at `speed`; others only change the state.
    void PlayAnimWithMachinegun(Bow_Anim toStatus, float speed);
};

// The clip name of a crosshair state ("idle", "pull", ..., "fastShoot"); empty for other values.
std::string_view BowAnimName(Bow_Anim anim);
