#pragma once
// WindManager: the round's wind, a small vector in the shooter's own frame (x right, y up), and
// the share of it the player resists. A plain-object singleton; main thread only.
//
// - Init(count) pre-draws count random values (a level load passes 50); draws read them in a
//   cycle, so after `count` draws they repeat in the same order. Clear empties them and the force.
// - CalcWind(round) draws a wind: none (force 0, no sound, resistance kept) when MaxWindPower is 0
//   or less; else three values in turn give the strength s = floor(v x (Max - Min) + Min), the
//   angle a = v x 60 - 30 degrees and the side k = floor(v x 2); the force is (1, 0, 0) turned
//   about z by a, plus 180 degrees when k is 0, times s x 0.005. Then UpdateWind and the sound
//   "UI_WIND_CHANGE".
// - UpdateWind: the resistance is the skill result of a complete mate with the wind-resistance
//   skill plus the wind talent's level x its increaseParam x 0.01, clamped to [0, 1] (past 1 the
//   resisted wind would point the other way); originBuff keeps it.
// - OnOpenOrCloseWind(true) removes the wind (resistance 1) until the next draw recomputes it;
//   false restores originBuff.
// - The HUD and the field read the force x 20 (getActivatedWind, getActivatedWindWithBuff); the
//   shooter bends its second aim ray by the resisted force turned into world space.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "frame/core/Singleton.h"
#include "targets/manager/RandomGenerator.h"

namespace km {
class Transform;
}

enum class WindPower { None = 0, Weak = 1, Strong = 2 };

// The per-round wind factors the battle view builds for a draw (a plain record).
struct RoundFactorGCfg {
    int32_t ID = 0;
    int32_t GroupID = 0;
    int32_t Round = 0;
    int32_t WindRate = 0;  // percent
    int32_t MinWindPower = 0;
    int32_t MaxWindPower = 0;
    std::string TargetGroupID;
};

class WindManager : public Singleton<WindManager> {
public:
    // The mate skill that resists the wind, and the wind talent's row.
    static constexpr int32_t kAddWindResistance = 2;
    static constexpr int32_t kWindTalentId = 1;
    static constexpr float kForcePerStrength = 0.005f;
    static constexpr float kShownScale = 20.0f;

    RandomGenerator scriptRandom;
    // The round's wind force in the shooter's frame.
    glm::vec3 m_activatedWindForce{0.0f};
    // Set by the battle view (always 1); nothing reads it.
    float currPlayRate = 0.0f;
    // Share of the wind removed: 0 none, 1 all.
    float windResistance = 0.0f;
    // The resistance from skills and talents.
    float originBuff = 0.0f;

    void Init(int32_t count);
    void Clear();
    void CalcWind(const RoundFactorGCfg& round_factor);
    void UpdateWind();
    void OnOpenOrCloseWind(bool close);
    void handleWindSound() const;

    glm::vec3 realWind() const { return m_activatedWindForce; }
    // force - force x windResistance.
    glm::vec3 realWindWithBuff() const {
        return m_activatedWindForce - m_activatedWindForce * windResistance;
    }
    glm::vec3 getActivatedWind() const { return m_activatedWindForce * kShownScale; }
    glm::vec3 getActivatedWindWithBuff() const { return realWindWithBuff() * kShownScale; }
    // realWindWithBuff turned from the transform's local frame into world space; the vector as it
    // is without a transform.
    glm::vec3 WindWithRotation(const km::Transform* trans) const;
    // Squared length 0: None; below 2.25: Weak; else Strong.
    static WindPower getWindPower(const glm::vec3& wind);

private:
    friend class Singleton<WindManager>;
    WindManager() = default;
};
