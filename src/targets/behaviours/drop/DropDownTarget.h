#pragma once
// DropDownTarget: a hanging target that shatters into chunks when it is hit, and falls when a standing
// target of its round is killed.
//
// - Start: its own audio source (the breaking sound, pitched to 0.7..1.1) and its HidingObjs shown.
// - Crushing (every hit and the death): HidingObjs hidden; the breaking sound unless sound effects are
//   muted; its own renderer and collider off, body kinematic; a hit of a standing target turns the
//   target's model to look along the shot (up kept); every chunk shown, released under gravity, its mesh
//   collider on, pushed by (F + u1 U + u2 R) x ExplosionForce (u1 in [0.2, 0.5], u2 in [-0.5, 0.5]) and
//   turned by F x (-ChunksRotation) x u3 (relative, u3 in [-5, 5]); F/U/R are the model's axes.
// - Death while standing: every other living target of the shot's round is released
//   (TargetObject::DropDownRigibody, which only drop-down targets answer). It scores nothing itself:
//   the shot scored it.
// - Landing (the first contact with the layer "Ground"): mIsOnGround is set for good; a target still
//   alive takes its landing values (modifyDropInfo) and is killed by a synthetic shot of its life, whose
//   death takes the landed branch: the landing sound, "+<zone score>" rising from damageTextTrans; on a
//   Time level nothing more; else, in the target-practice view, the score is added and shown and the
//   match checks for its end 1 s later (ShootMediator::MatchEndForBottleLater: bound to the HUD, so a
//   level left within that second checks nothing).
// - OpenRigiAndDropDown: without a body on its object logs "OpenRigiAndDropDown target has no
//   rigibody"; a body already falling is left alone; otherwise gravity on and not kinematic.
// hit and death answer displayTime. Main thread only.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

class DropDownTarget : public AnimationPlayer {
public:
    std::vector<km::Handle<km::GameObject>> Chunks;
    std::vector<km::Handle<km::GameObject>> HidingObjs;
    km::Handle<km::GameObject> damageTextTrans;
    float ExplosionForce = 200.0f;
    float ChunksRotation = 20.0f;
    float displayTime = 8.0f;
    km::Handle<km::AudioSource> mAudioSource;
    bool mIsOnGround = false;
    km::Handle<km::AudioSource> dropDownSound;
    float dropForce = 500.0f;
    float dropMass = 1.0f;
    // Nothing reads it.
    float brokenMass = 0.8f;
    // The random source of the chunk throws (empty: the game's).
    corvane::BurstDraw draw;

    void Start() override;
    void OnContactEnter(const km::ContactInfo& contact) override;
    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override;

    // Releases the target's body so that it falls.
    void OpenRigiAndDropDown();
    // The chunks' landing values: ExplosionForce = dropForce, every chunk body's mass = dropMass.
    void modifyDropInfo();
    void Crushing(const ShootResult* sr);

private:
    void Landed(const ShootResult* sr);
};
