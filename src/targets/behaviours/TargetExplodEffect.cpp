/*
 * Runs a figure target: hits and cheers trigger clips on its animator, a hit that leaves life also
 * raises a glowing shield, and death hands the body to the ragdoll. The reactions set a trigger
 * and `state`, and Update carries on from there each frame: UpdateAnim brings the animator back to
 * the base clip, while UpdateShield fades the glow in, holds it and fades it out.
 * SetTargetOverrideAnim has to supply a controller first, since UpdateAnim does nothing without
 * one. `canMergeAnim` decides whether hits and cheers may change the clip at all.
 */
#include "targets/behaviours/TargetExplodEffect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RagdollBodyPart.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundController.h"
#include "targets/behaviours/burst/ExplodingFruit.h"

namespace {

// Clips of a figure that moves about: it plays no reactions.
constexpr std::array<std::string_view, 9> kMovingClips = {"Walk",       "turn",       "Right_shift",
                                                          "Left_shift", "jump",       "Front_somersault",
                                                          "Carry",      "Prone_dive", "Forklift"};

// The match is exact and case-sensitive: "Walk" counts as moving, "walk" does not.
bool IsMovingClip(std::string_view name) {
    for (std::string_view m : kMovingClips)
        if (name == m) return true;
    return false;
}

// The animator state a figure rests in; UpdateAnim recognises the end of a reaction by the current
// state not being this one.
constexpr std::string_view kBase = "baseAction";
// Multiplies the hit normal to give the push that starts the death fall.
constexpr float kDeathPush = 100.0f;
constexpr double kFireworksSeconds = 4.0;

void PlayOne(const km::Handle<km::AudioSource>& source) {
    if (km::AudioSource* s = source.Get(); s && SoundController::IsSoundOn()) s->Play();
}

// A missing object gives infinity, which loses every strict comparison in ChooseGetUp, so an
// absent marker is never picked as the nearest.
float Distance(const km::Handle<km::GameObject>& a, const km::Handle<km::GameObject>& b) {
    const km::GameObject* x = a.Get();
    const km::GameObject* y = b.Get();
    if (!x || !y) return INFINITY;
    return glm::distance(x->GetTransform().GetPosition(), y->GetTransform().GetPosition());
}

}  // namespace

// The list is rebuilt from the object's hierarchy, so whatever it held before is dropped.
void TargetExplodEffect::Awake() {
    SplashSounds.clear();
    std::vector<km::AudioSource*> sources;
    GetGameObject()->GetComponentsInChildren<km::AudioSource>(sources, true);
    for (km::AudioSource* s : sources)
        SplashSounds.push_back(s->GetHandleAs<km::AudioSource>());
}

void TargetExplodEffect::Start() {
    km::Ragdoll* ragdoll = RagdollMgr.Get();
    if (!ragdoll) return;
    // The listeners capture a handle rather than `this`: the ragdoll may raise an event after this
    // component is gone, and the lookup then gives null and the event is ignored.
    const km::Handle<TargetExplodEffect> self = GetHandleAs<TargetExplodEffect>();
    // Root motion is off from a ragdoll hit until the ragdoll's last event, so the animator does
    // not move the figure while physics does.
    ragdoll->onHit.Add([self] {
        if (TargetExplodEffect* f = self.Get())
            if (km::Animator* a = f->GetAnimator()) a->SetApplyRootMotion(false);
    });
    ragdoll->onLastEvent.Add([self] {
        if (TargetExplodEffect* f = self.Get())
            if (km::Animator* a = f->GetAnimator()) a->SetApplyRootMotion(true);
    });
    ragdoll->onGetUpStart.Add([self] {
        if (TargetExplodEffect* f = self.Get()) f->OnRagdollGetUp();
    });
}

void TargetExplodEffect::Update() {
    UpdateShield();
    UpdateAnim();
}

// ---- animation set ----

void TargetExplodEffect::SetTargetOverrideAnim(km::OverrideRef aoc, int32_t aType) {
    // The controller and type are stored even when the controller is null; UpdateAnim then stays
    // idle because overrideControl is empty.
    overrideControl = std::move(aoc);
    animType = static_cast<ObstacleAnimType>(aType);
    if (!overrideControl) return;
    if (km::Animator* animator = GetAnimator()) animator->SetController(overrideControl);
    // One moving clip in the set is enough to switch off canMergeAnim, and with it the hit clip
    // and the cheers. Nothing here switches it back on for a later set.
    for (const km::ClipRef& clip : overrideControl->GetClips()) {
        if (!clip || !IsMovingClip(clip->Name())) continue;
        canMergeAnim = false;
        if (clip->Name() == "Forklift") IsForkTruck = true;
        break;
    }
}

// Looks the animator up on first use and again whenever the stored handle no longer resolves. The
// search starts at the ragdoll's object when there is a ragdoll, otherwise at this one, and the
// result can still be null, so callers check it.
km::Animator* TargetExplodEffect::GetAnimator() {
    if (!anim.Get()) {
        km::GameObject* owner = RagdollMgr.Get() ? RagdollMgr.Get()->GetGameObject() : GetGameObject();
        if (km::Animator* found = owner->GetComponentInChildren<km::Animator>(true))
            anim = found->GetHandleAs<km::Animator>();
    }
    return anim.Get();
}

// ---- pause ----

bool TargetExplodEffect::PauseAnimation() {
    // The speed is set to 0 here, yet the answer stays false, so the caller still treats the pause
    // as not handled.
    PauseAnimation(0.0f);
    return false;
}

bool TargetExplodEffect::PauseAnimation(float factor) {
    // Scaling originAnimSpeed keeps the direction of a ping-pong clip: with -1 stored, factor 0
    // stops it and factor 1 resumes it backwards at -1. Controllers without the "mSpeed" parameter
    // are left alone.
    if (km::Animator* a = GetAnimator(); a && a->HasParameter("mSpeed"))
        a->SetFloat("mSpeed", originAnimSpeed * factor);
    return false;
}

bool TargetExplodEffect::IsAnimPause() {
    km::Animator* a = GetAnimator();
    // Pausing a backward clip stores -1 * 0 = -0.0, which still compares equal to 0.
    return a && a->HasParameter("mSpeed") && a->GetFloat("mSpeed") == 0.0f;
}

// ---- hit and death ----

void TargetExplodEffect::SetTrigger(std::string_view trigger) {
    km::Animator* a = GetAnimator();
    if (!a) return;
    // A trigger the animator has not consumed yet stays set, so the previous one is cleared first;
    // otherwise it could fire after the new reaction.
    if (!preTriger.empty()) a->ResetTrigger(preTriger);
    a->SetTrigger(trigger);
    preTriger = std::string(trigger);
}

// With life left, the glow starts and an effect plays: life 1 uses BreakEffect, 2 or more
// HitEffect. With no life left, a null result ends the call at 0, while a real one still plays the
// miss clip. Figures with a moving clip keep walking or driving, but report the same 10 seconds.
float TargetExplodEffect::hit(ShootResult* sr, ShootData*, int life) {
    if (life > 0) {
        hitHumanField = true;
        PlayHitEffect(life == 1 ? BreakEffect : HitEffect,
                      sr ? sr->hitRealPos : GetTransform().GetPosition());
    } else if (!sr) {
        return 0.0f;
    }
    if (!canMergeAnim) return 10.0f;
    state = ObstacleAnimState::miss;
    SetTrigger("missTarget");
    PlayOne(HitSound);
    return 10.0f;
}

void TargetExplodEffect::PlayHitEffect(const km::TemplateRef& effect, const glm::vec3& position) {
    if (!effect) return;
    km::GameObject* fx = km::Instantiate(*effect, &GetTransform());
    // The effect is shifted by EffectZoffset towards lower z and turned to world identity, so the
    // parent's rotation does not tilt it.
    fx->GetTransform().SetPosition({position.x, position.y, position.z - EffectZoffset});
    fx->GetTransform().SetRotation(glm::identity<glm::quat>());
    std::vector<km::ParticleSystem*> systems;
    fx->GetComponentsInChildren<km::ParticleSystem>(systems, true);
    // The effect lives as long as its longest system: durations of 0.5 and 2 seconds remove it
    // after 2. An effect without particle systems gets a delay of 0.
    float longest = 0.0f;
    for (km::ParticleSystem* ps : systems) {
        ps->Play(false);
        longest = std::max(longest, ps->main.duration);
    }
    // The effect is a child of this figure and may be destroyed along with it before the delay
    // ends, so the callback checks a handle.
    const km::Handle<km::GameObject> handle = fx->GetHandle();
    corvane::Game::DelayedCall(
        [handle] {
            if (km::GameObject* g = handle.Get()) km::GameObject::Destroy(g);
        },
        longest);
}

// Without a shot result nothing happens and the figure is not marked dead. Otherwise the
// constraints on the root body are lifted before the ragdoll starts, because a frozen body could
// not fall.
float TargetExplodEffect::death(ShootResult* sr, ShootData*) {
    if (!sr) return 0.0f;
    PlayOne(DeathSound);
    PlayHitEffect(DeadEffect, sr->hitRealPos);
    if (km::Rigidbody* root = RootRigibody.Get()) root->SetConstraints(km::kFreezeNone);

    km::Ragdoll* ragdoll = RagdollMgr.Get();
    // The push goes to the body part that was hit. If the collider is gone or carries no part,
    // bone 0's part is used, and failing that index 0.
    const km::RagdollBodyPart* part = nullptr;
    if (const km::Collider* c = sr->hitCollider.Get())
        part = c->GetGameObject()->GetComponent<km::RagdollBodyPart>();
    if (!part && ragdoll)
        if (const km::Rigidbody* first = ragdoll->Bone(0))
            part = first->GetGameObject()->GetComponent<km::RagdollBodyPart>();
    if (ragdoll && ragdoll->Bone(0)) {
        ragdoll->Start({part ? part->index : 0}, sr->hitNormal * kDeathPush);
    } else {
        km::Log::Warningf("TargetExplodEffect '{}': no ragdoll bones, the figure dies without a fall",
                          GetGameObject()->GetName());
    }
    // Whatever fruit the figure carries is released even when there was no ragdoll to start.
    CancelTargetJoint();
    // From here on Cheer refuses to play.
    IsDead = true;
    return 10.0f;
}

void TargetExplodEffect::CancelTargetJoint() {
    for (const km::Handle<km::GameObject>& mount : TargetMountGroup) {
        km::GameObject* m = mount.Get();
        // Detaching child 0 moves the next child into its place, which is what advances the loop.
        // A child without fruit would stay at index 0 for good, so it ends the work on that mount.
        while (m && m->GetTransform().GetChildCount() > 0) {
            km::GameObject* child = m->GetTransform().GetChild(0)->GetGameObject();
            ExplodingFruit* fruit = child->GetComponentInChildren<ExplodingFruit>(true);
            if (!fruit) break;
            // The fruit leaves the mount before it falls, so the figure's own motion no longer
            // carries it.
            child->GetTransform().SetParent(nullptr, true);
            fruit->FallDown();
        }
    }
}

// ---- ragdoll get-up ----

std::string TargetExplodEffect::ChooseGetUp() const {
    const float up = Distance(head, bodyUp), down = Distance(head, bodyDown);
    const float left = Distance(head, bodyLeft), right = Distance(head, bodyRight);
    if (up < down && up < left && up < right) return "GetUpUp";
    if (down < up && down < left && down < right) return "GetUpDown";
    if (left < up && left < down && left < right) return "GetUpLeft";
    return "GetUpRight";
}

void TargetExplodEffect::OnRagdollGetUp() {
    const km::Ragdoll* ragdoll = RagdollMgr.Get();
    // Only a figure allowed to rise again, and whose whole body was in ragdoll, plays a get-up
    // clip; a partial ragdoll leaves the current clip running.
    if (!IsReborn || !ragdoll || !ragdoll->IsFullRagdoll()) return;
    if (km::Animator* a = GetAnimator()) a->CrossFade(ChooseGetUp(), 0.0f);
}

// ---- shield ----

void TargetExplodEffect::WriteShield() {
    for (const km::Handle<km::Renderer>& h : mesh)
        if (km::Renderer* r = h.Get(); r && r->GetMaterialCount() > 0)
            r->GetSharedMaterials().back()->SetColor("_Color", shieldColor);
}

void TargetExplodEffect::AttachShield() {
    mesh.clear();
    meshMaterials.clear();
    if (MaterialShield) {
        for (const km::Handle<km::GameObject>& part : UnderShield) {
            km::GameObject* go = part.Get();
            km::Renderer* r = go ? go->GetComponent<km::SkinnedMeshRenderer>() : nullptr;
            // Skipping before either push keeps `mesh` and `meshMaterials` at matching indices,
            // which DetachShield needs to give each renderer its own list back.
            if (!r) continue;
            std::vector<km::MaterialRef> list = r->GetSharedMaterials();
            // The list is saved before the shield is appended, so the saved copy is the one to
            // restore.
            meshMaterials.push_back(list);
            // Each mesh writes its own copy: the shield is its own last entry.
            list.push_back(std::make_shared<km::Material>(*MaterialShield));
            r->SetSharedMaterials(std::move(list));
            mesh.push_back(r->GetHandleAs<km::Renderer>());
        }
        shieldColor = MaterialShield->GetColor("_Color");
    }
    // The material's own alpha becomes the fade-in goal, and the glow starts fully transparent.
    shieldA = shieldColor.w;
    shieldColor.w = 0.0f;
    WriteShield();
    showDeltaTime = 0.0f;
    activ = true;
    shieldColorUp = true;
}

// Puts the original materials back and resets the fade. Clearing hitHumanField stops UpdateShield
// until the next hit that leaves life, which then attaches a fresh shield.
void TargetExplodEffect::DetachShield() {
    for (size_t k = 0; k < mesh.size(); ++k)
        if (km::Renderer* r = mesh[k].Get()) r->SetSharedMaterials(meshMaterials[k]);
    mesh.clear();
    meshMaterials.clear();
    shieldA = 0.0f;
    hitHumanField = false;
    activ = false;
    showDeltaTime = 0.0f;
    shieldColor = glm::vec4(0.0f);
    shieldColorUp = true;
}

// Moves through fade-in, hold and fade-out, one step a frame. A further hit during the cycle only
// sets hitHumanField again, so it neither restarts the fade nor lengthens the hold.
void TargetExplodEffect::UpdateShield() {
    if (!hitHumanField) return;
    const float dt = static_cast<float>(km::Time::DeltaTime());
    if (shieldColorUp) {
        if (!activ) AttachShield();
        // The value is written before it grows. With a goal of 0.6, SpeedOnOff 1 and frames of
        // 0.25 s, the meshes get 0, 0.25 and 0.5; the stored 0.75 is then cut to 0.6 and written.
        if (shieldColor.w < shieldA) {
            WriteShield();
            shieldColor.w += dt * SpeedOnOff;
        } else if (shieldColor.w > shieldA) {
            // Assigning the goal itself makes the two values exactly equal, and that equality is
            // what lets the hold branch run on the next frame.
            shieldColor.w = shieldA;
            WriteShield();
        } else {
            showDeltaTime += dt;
            if (showDeltaTime > ShieldShowTime) {
                showDeltaTime = 0.0f;
                shieldColorUp = false;
            }
        }
    } else if (shieldColor.w > 0.0f) {
        WriteShield();
        shieldColor.w -= dt * SpeedOnOff;
    } else {
        // At or below 0 (an exact 0 included, or a shield material without alpha would hold the
        // shield forever).
        shieldColor.w = 0.0f;
        WriteShield();
        if (activ) DetachShield();
    }
    // After a detach the list is empty, so the scrolling below cannot touch the figure's own
    // materials.
    if (mesh.empty()) return;
    // One four-part offset drives two textures: x and y scroll the main texture, z and w the
    // normal map. It is not reset on detach, so the next shield continues from here.
    offset += dt * SpeedOffset;
    for (const km::Handle<km::Renderer>& h : mesh) {
        km::Renderer* r = h.Get();
        if (!r || r->GetMaterialCount() == 0) continue;
        km::Material& m = *r->GetSharedMaterials().back();
        m.SetTextureOffset("_MainTex", {offset.x, offset.y});
        m.SetTextureOffset("_NormalMap", {offset.z, offset.w});
    }
}

// ---- base animation and reactions ----

void TargetExplodEffect::UpdateAnim() {
    km::Animator* a = GetAnimator();
    if (!a || !overrideControl) return;
    // While the crossfade to the base clip runs, no clip is checked; once AnimMergeDuration has
    // passed, the state becomes idle and normal looping resumes.
    if (IsAnimMerge) {
        AnimMergeDeltaTime += static_cast<float>(km::Time::DeltaTime());
        if (AnimMergeDeltaTime > AnimMergeDuration) {
            AnimMergeDeltaTime = 0.0f;
            IsAnimMerge = false;
            state = ObstacleAnimState::idle;
        }
        return;
    }
    if (state == ObstacleAnimState::none) return;
    const km::AnimatorStateInfo info = a->GetCurrentStateInfo(0);
    if (state == ObstacleAnimState::idle) {
        if (animType == ObstacleAnimType::PingPong) {
            // Forward play past the end flips to speed -1 from time 1, and backward play below 0
            // flips to speed 1 from time 0. animInverse keeps each turn from firing twice, and
            // originAnimSpeed remembers the direction for a resume after a pause.
            if (info.IsName(kBase) && !animInverse && info.normalizedTime > 1.0f) {
                a->SetFloat("mSpeed", -1.0f);
                a->Play(kBase, 0, 1.0f);
                animInverse = true;
                originAnimSpeed = -1.0f;
            } else if (info.IsName(kBase) && animInverse && info.normalizedTime < 0.0f) {
                a->SetFloat("mSpeed", 1.0f);
                a->Play(kBase, 0, 0.0f);
                animInverse = false;
                originAnimSpeed = 1.0f;
            }
        } else if (animType == ObstacleAnimType::Loop) {
            // The base clip is restarted by hand at its end. Advancing by 0 right after Play steps
            // the animator without letting time pass.
            if (info.IsName(kBase) && info.normalizedTime >= 1.0f) {
                a->Play(kBase, 0, 0.0f);
                a->Advance(0.0f);
                // A reaction clip that has ended while the state is already idle is also led back
                // to the base clip.
                originAnimSpeed = 1.0f;
            } else if ((info.IsName(MISSING_ACTION) || info.IsName(CONGRATULATE_ACTION) ||
                        info.IsName(HIGH_ACTION) || info.IsName(LOW_ACTION)) &&
                       info.normalizedTime >= 1.0f) {
                a->CrossFade(kBase, 0.02f);
            }
        }
        return;
    }
    // Just after a trigger the animator may still report the base clip, possibly past time 1, so
    // the name check keeps the reaction from being ended before it starts.
    if (!info.IsName(kBase) && info.normalizedTime >= 1.0f) {
        a->CrossFadeInFixedTime(kBase, AnimMergeDuration);
        OnChangeIdleState(true);
        IsAnimMerge = true;
        AnimMergeDeltaTime = 0.0f;
    }
}

// Ranks the cheers high, congratulate, low: a cheer is refused while its own clip or a higher one
// is playing. During a congratulate clip, high may cut in but low may not. Other names, an empty
// name or a missing animator are allowed.
bool TargetExplodEffect::CanPlayCurAni(std::string_view stateName) {
    if (stateName.empty()) return true;
    km::Animator* a = GetAnimator();
    if (!a) return true;
    const km::AnimatorStateInfo info = a->GetCurrentStateInfo(0);
    const bool high = info.IsName(HIGH_ACTION);
    const bool congratulate = info.IsName(CONGRATULATE_ACTION);
    if (stateName == HIGH_ACTION) return !high;
    if (stateName == CONGRATULATE_ACTION) return !high && !congratulate;
    if (stateName == LOW_ACTION) return !high && !congratulate && !info.IsName(LOW_ACTION);
    return true;
}

// Shared by the three cheers. It returns 0 whether or not the cheer plays, so the caller cannot
// tell the two apart.
float TargetExplodEffect::Cheer(std::string_view stateName, ObstacleAnimState next,
                                std::string_view trigger) {
    if (!CanPlayCurAni(stateName) || !canMergeAnim || IsDead || IsAttackedByBee) return 0.0f;
    state = next;
    SetTrigger(trigger);
    // The high cheer swaps the handheld object for the kaleidoscope; UpdateAnim swaps them back
    // when the clip ends.
    if (next == ObstacleAnimState::high) OnChangeIdleState(false);
    if (!HappySounds.empty() && SoundController::IsSoundOn()) {
        const int k = km::Random::Global().Range(0, static_cast<int>(HappySounds.size()));
        if (km::AudioSource* s = HappySounds[static_cast<size_t>(k)].Get()) s->Play();
    }
    return 0.0f;
}

float TargetExplodEffect::CongratulateAction() {
    return Cheer(CONGRATULATE_ACTION, ObstacleAnimState::congraute, "congratulate");
}

float TargetExplodEffect::CongratulateClapAction() {
    return Cheer(LOW_ACTION, ObstacleAnimState::low, "low");
}

float TargetExplodEffect::CongratulateHighAction() {
    return Cheer(HIGH_ACTION, ObstacleAnimState::high, "high");
}

void TargetExplodEffect::BeeAction() {
    // Outside a merge, state none makes UpdateAnim return before its clip checks, so it does not
    // pull the figure back to the base clip. The trigger bypasses SetTrigger, so preTriger does
    // not record it.
    state = ObstacleAnimState::none;
    if (km::Animator* a = GetAnimator()) a->SetTrigger("bee");
}

// The two objects are opposites: entering idle shows the handheld one and hides the kaleidoscope,
// leaving idle does the reverse.
void TargetExplodEffect::OnChangeIdleState(bool isEnterIdle) {
    if (km::GameObject* k = goKaleidoscope.Get()) k->SetActive(!isEnterIdle);
    if (km::GameObject* h = handheldObjPoint.Get()) h->SetActive(isEnterIdle);
}

void TargetExplodEffect::PlayFireworksEffects() {
    if (!fireworksEffect) return;
    km::GameObject* fx = km::Instantiate(*fireworksEffect);
    km::ParticleSystem* ps = fx->GetComponent<km::ParticleSystem>();
    if (!ps) return;
    // Without a kaleidoscope the effect keeps the pose it was created with.
    if (const km::GameObject* k = goKaleidoscope.Get()) {
        fx->GetTransform().SetPosition(k->GetTransform().GetPosition());
        fx->GetTransform().SetRotation(k->GetTransform().GetRotation());
    }
    ps->Play();
    const km::Handle<km::GameObject> handle = fx->GetHandle();
    km::Tweens::DelayedCall(kFireworksSeconds, [handle] {
        if (km::GameObject* g = handle.Get()) km::GameObject::Destroy(g);
    });
}

// Gives a signed angle in degrees from -180 to 180, negative when the cross product points down in
// y. From (0, 0, 1) to (1, 0, 0) is 90, and the reverse is -90. A zero vector gives 0 instead of
// dividing by zero.
float TargetExplodEffect::angle_360(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf == 0.0f || lt == 0.0f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(from, to) / (lf * lt), -1.0f, 1.0f)));
    return glm::cross(from, to).y < 0.0f ? -angle : angle;
}

// Runtime state such as the shield fade, `state` and preTriger is not listed, so it is not filled
// in through these fields.
KM_COMPONENT(TargetExplodEffect, "TargetExplodEffect", km::Field("HitEffect", &TargetExplodEffect::HitEffect),
             km::Field("BreakEffect", &TargetExplodEffect::BreakEffect),
             km::Field("DeadEffect", &TargetExplodEffect::DeadEffect),
             km::Field("DefaultExplosionForce", &TargetExplodEffect::DefaultExplosionForce),
             km::Field("RootRigibody", &TargetExplodEffect::RootRigibody),
             km::Field("UnderShield", &TargetExplodEffect::UnderShield),
             km::Field("MaterialShield", &TargetExplodEffect::MaterialShield),
             km::Field("SpeedOnOff", &TargetExplodEffect::SpeedOnOff),
             km::Field("SpeedOffset", &TargetExplodEffect::SpeedOffset),
             km::Field("EffectZoffset", &TargetExplodEffect::EffectZoffset),
             km::Field("ShieldShowTime", &TargetExplodEffect::ShieldShowTime),
             km::Field("RagdollMgr", &TargetExplodEffect::RagdollMgr),
             km::Field("TargetMountGroup", &TargetExplodEffect::TargetMountGroup),
             km::Field("animType", &TargetExplodEffect::animType),
             km::Field("IsReborn", &TargetExplodEffect::IsReborn),
             km::Field("OrientTransform", &TargetExplodEffect::OrientTransform),
             km::Field("bodyUp", &TargetExplodEffect::bodyUp),
             km::Field("bodyDown", &TargetExplodEffect::bodyDown),
             km::Field("bodyLeft", &TargetExplodEffect::bodyLeft),
             km::Field("bodyRight", &TargetExplodEffect::bodyRight),
             km::Field("head", &TargetExplodEffect::head), km::Field("feet", &TargetExplodEffect::feet),
             km::Field("BeePos", &TargetExplodEffect::BeePos),
             km::Field("canMergeAnim", &TargetExplodEffect::canMergeAnim),
             km::Field("HappySounds", &TargetExplodEffect::HappySounds),
             km::Field("HitSound", &TargetExplodEffect::HitSound),
             km::Field("DeathSound", &TargetExplodEffect::DeathSound),
             km::Field("AnimMergeDuration", &TargetExplodEffect::AnimMergeDuration),
             km::Field("goKaleidoscope", &TargetExplodEffect::goKaleidoscope),
             km::Field("handheldObjPoint", &TargetExplodEffect::handheldObjPoint),
             km::Field("fireworksEffect", &TargetExplodEffect::fireworksEffect),
             km::Op("PlayFireworksEffects", &TargetExplodEffect::PlayFireworksEffects));
