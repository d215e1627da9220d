#pragma once
// PhysicPlayBreakCtrl: a breakable physics-play prop (brick, plank, ice, oil drum, balloon).
//
// The intact prop is `model` (its first child is the visible body; the rigid bodies below it are
// the prop's bodies, kinematic until released); the broken prop is `partsModel`, hidden until it
// breaks, one piece (collider and rigid body) per child.
//
// - A shot that kills it (`death`): an explosive prop (boomPower and boomRange both above 0) hides
//   its model and broadcasts "BOOM_DESTROY" at its model position; any other shatters (Crushing
//   along its root shape's forward axis) and broadcasts "OPEN_ALL_RIGIBODY" with its own list.
// - DeathTarget (contact or blast): shatters along the direction given, then broadcasts
//   "BOOM_DESTROY" when either blast value is not 0, else its own "OPEN_ALL_RIGIBODY"; the target
//   is dead at once and hides after displayTime.
// - "OPEN_ALL_RIGIBODY" releases its bodies (kinematic off, gravity and colliders on) when the
//   list names it, or names nobody.
// - "BOOM_DESTROY": a live, real, intact prop first releases every prop (no list); then, only when
//   its model position lies closer than the range, an explosive prop explodes in turn
//   (DeathTarget at zero), one without pieces gets the blast as a force on its bodies, and one
//   with pieces is dead, shows them and blasts them (strength 50, upward 10, as a change of
//   velocity). A prop that exploded from a shot ignores blasts, so each prop explodes once.
// - The prop never adds score: only the shot's zone scores, through the battle flow.
// Both hit and death answer displayTime. Targets and bodies are held by handle or through the
// target record's cleared pointer, so a round cleared or a field unloaded mid-broadcast leaves
// nothing to call. Main thread only.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Handle.h"
#include "modes/physicplay/PhysicPlayEvents.h"
#include "targets/behaviours/AnimationPlayer.h"

namespace km {
class AudioSource;
class GameObject;
class Rigidbody;
}  // namespace km

class PhysicPlayBreakCtrl : public AnimationPlayer {
public:
    // Material of the prop; set on the template, no behaviour depends on it.
    enum class PhysicElementType : int32_t { Brick = 0, Wood = 1, Ice = 2, Oil = 3, Balloon = 4 };

    PhysicElementType elementType = PhysicElementType::Brick;
    float explosionForce = 300.0f;  // impulse per piece when it shatters
    float explosionRandom = 0.5f;   // spread of the piece directions
    float displayTime = 2.0f;
    km::Handle<km::GameObject> effect;  // the first DelayDisable below it plays the break effect
    km::Handle<km::AudioSource> mAudioSource;
    km::Handle<km::GameObject> model;
    km::Handle<km::GameObject> partsModel;
    std::vector<km::Handle<km::GameObject>> parts;
    std::vector<km::Handle<km::Rigidbody>> mModelRigis;
    float boomPower = 0.0f;
    float boomRange = 0.0f;
    // Read by the contact handlers.
    float poundSpeed = 0.0f;
    float fallOffHeight = 0.0f;
    bool isGroundBreak = true;
    bool isInsulator = false;
    float rollSoundTime = 0.0f;
    bool isSelfBoom = false;

    float hit(ShootResult* sr, ShootData* data, int life) override { return displayTime; }
    float death(ShootResult* sr, ShootData* data) override;
    void DeathTarget(const glm::vec3& point, const glm::vec3& direction);
    void OnOpenRigibody(const physicplay::RigiBodyList& list);
    void OnBoomDestroy(const glm::vec3& position, float range, float power);
    glm::vec3 GetModelRigiPos() const;
    void Crushing(const glm::vec3& direction);
    // Along the forward axis of the target's root shape (its father's father, its father, or its own).
    void Crushing(const ShootResult* sr);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool Explosive() const { return boomPower > 0.0f && boomRange > 0.0f; }
    bool ModelShown() const;
    void DeathTargetAs(const glm::vec3& point, const glm::vec3& direction, std::string_view how);
    void BreakEffect();
    // partsModel takes the local pose of the model's first child.
    void AlignParts();
    void Collect();
    bool collected_ = false;
    km::Subscription open_;
    km::Subscription boom_;
};
