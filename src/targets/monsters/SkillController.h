#pragma once
// SkillController: the skill holder of a monster, consulted by its path walker at fixed decision
// points. It holds no skills: every skill question answers false (a test or a later monster kind
// overrides them), the bullet, effect and sound hooks do nothing, and no operation hurts the
// player.
//
// When created it marks "ZOMBIE_READY_TO_ATTACK" permanent on the messenger and listens to it
// (OnZombieWalkToAttack); the listener goes when the object is destroyed.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

namespace km {
class GameObject;
class Transform;
}  // namespace km
class TargetObject;
class SkillBulletController;

// A skill of a monster; nothing creates one.
class SkillObj {
public:
    std::vector<km::Transform*> effectAttachList;
    std::vector<SkillBulletController*> bulletCtrlList;
    int32_t mCurLanuchNum = 0;
    float mBaseDamage = 0.0f;
    glm::vec3 mPlayerPos{0.0f};
    int32_t MaxHp() const { return mMaxHp; }

    // No bullet is made: clears the bullet list.
    void CreateAttackBullet(km::Transform* father) { bulletCtrlList.clear(); }
    std::vector<int32_t> GetDefences() const { return {}; }

private:
    int32_t mMaxHp = 0;
};

class SkillController : public km::Component {
public:
    enum class SkillState : int32_t { Start = 0, End = 1 };
    static constexpr float mEmploySoldierInitTime = 10.0f;

    TargetObject* mMonster = nullptr;
    bool mUpdateCheck = false;
    float mCoolTimeDelta = 0.0f;
    float mEmploySoldierTimeDelta = 0.0f;
    float mEmploySoldierTime = 0.0f;
    SkillObj* mCurSkill = nullptr;
    // Remembered effects with their destroy timers (same index).
    std::vector<km::RoutineHandle> mCalls;
    std::vector<km::Handle<km::GameObject>> mEffects;
    std::vector<std::string> mSounds;
    bool isReadyToAttack = false;

    void Awake() override;
    void OnDestroy() override;

    void Init(TargetObject* obj) {
        mMonster = obj;
        mEmploySoldierTime = mEmploySoldierInitTime;
    }

    // Skill questions: no skill answers yes.
    virtual bool UseBeginSkill() { return false; }
    virtual bool UseEndSkill() { return false; }
    virtual bool UseExceptAttackSkill() { return false; }
    virtual bool UseAttackSkill(const glm::vec3& playerPos) { return false; }
    virtual bool IsMoveSkill() { return false; }
    virtual bool CheckSceneMonsterCount() { return false; }
    // The monster takes no damage while this is true.
    virtual bool IsInvincible() const { return false; }
    // A current skill exists.
    bool IsLaunchSkill() const { return mCurSkill != nullptr; }
    bool IsLaunchingSkill() const { return mCurSkill != nullptr && mUpdateCheck; }

    // Passes only for a bound, living, walking monster ready to attack; nothing sets the mark.
    void OnZombieWalkToAttack();
    // The effect "Prefabs/Effect/<name>" under `effectAttach` (local position 0, scale 1, no
    // rotation), remembered with its timer: its particle systems play and it is destroyed after
    // the longer of `durtion` and their longest duration. No effect for an empty name or a
    // missing template.
    void PlayAttackEffect(const std::string& skillEffect, km::Transform* effectAttach, float durtion);
    // Clears the running skill; cancels and destroys the remembered effects, last first; stops the
    // remembered sounds. The lists keep their entries.
    void DestroyAll();

    // Hooks that do nothing.
    virtual void EmitBullet() {}
    void PlaySkillEffect(const std::string& effectName) {}
    void PlaySkillSound(const std::string& soundName) {}

private:
    km::ListenerHandle mReadyListener;
};
