#pragma once
// MonsterAnimController: plays a monster's animator states (idle, walk, attack, death) and its
// move effect and move sound. Every play request does nothing without an animator (PlayMove then
// answers false). The walk starts at a random point in [0, 0.5) of its cycle (Random::Global),
// except for Zombie and ZombieBoss, which start at 0.
//
// When created it marks "ZOMBIE_Emit_Bullet" permanent on the messenger and listens to it
// (SkillAttackEvt); the listener goes when the object is destroyed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class Animator;
class GameObject;
class Transform;
}  // namespace km
class ObjectTemplate;
class TargetObject;

class MonsterAnimController : public km::Component {
public:
    enum class MonsterAnimType : int32_t { Idle = 0, Move = 1, Attack = 2, Death = 3 };
    static constexpr const char* Anim_name_idle = "Idle";
    static constexpr const char* Anim_name_walk = "Walk";
    static constexpr const char* Anim_name_death = "Death";

    km::Handle<km::Animator> mAnimator;
    std::string mCurAnimName;
    MonsterAnimType mCurType = MonsterAnimType::Idle;
    // The monster; nothing in the game assigns it.
    TargetObject* Monster = nullptr;
    bool mHasWalkAnim = false;
    std::map<std::string, float> mClipDuring;
    km::Handle<km::GameObject> mMoveEffect;
    // The loaded move-effect template (empty until one loads).
    std::shared_ptr<const ObjectTemplate> mEffectPrefab;
    std::string mMoveSoundName;
    float mPreSpeed = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    // Looks again: an animator whose clips include one named "Walk".
    bool MHasWalkAnim();
    void Play(const std::string& name, bool replay);
    void PlayIdle();
    bool PlayMove();
    void PlayDeath();
    void PlayAttack(const std::string& animName);
    // Destroys the move effect and stops the move sound it started.
    void StopMove();
    // Freezes the animator, saving a running speed (a second pause keeps the first speed).
    void PauseAction();
    // Restores the saved speed for a bound, living monster.
    void ResumeAction();
    // Plays a move sound once unless sound is off, the name is empty or it is already playing.
    void PlayAnimSound(const std::string& soundName);
    // Starts the move effect "Prefabs/Effect/<name>" under the attach point when none runs.
    void PlayMoveEffect(const std::string& skillEffect, km::Transform* effectAttach);

    // Animation-event receivers (for a bound, living monster).
    void SkillEffectEvt(const std::string& effectName);
    void SkillSoundEvt(const std::string& soundName);
    void SkillAttackEvt();

private:
    km::Animator* FindAnimator();
    bool BoundAlive() const;
    km::ListenerHandle mEmitListener;
};
