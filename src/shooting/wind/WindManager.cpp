/*
 * Draws the round's wind and works out how much of it the player resists. CalcWind stores the full
 * force and then calls UpdateWind; the resisted wind is computed from both values on each read, so
 * changing windResistance takes effect at once and leaves the force intact.
 */
#include "shooting/wind/WindManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/scene/Transform.h"
#include "frame/sound/MuteType.h"
#include "frame/sound/SoundManager.h"
#include "ui/UIManager.h"

void WindManager::Init(int32_t count) {
    scriptRandom.Init(count);
}

void WindManager::Clear() {
    m_activatedWindForce = glm::vec3(0.0f);
    scriptRandom.Clear();
}

void WindManager::CalcWind(const RoundFactorGCfg& round_factor) {
    // Cleared before the early return, so a round without wind doesn't keep the last one.
    m_activatedWindForce = glm::vec3(0.0f);
    if (round_factor.MaxWindPower <= 0) return;
    // The draws share one sequence, so their order decides the wind. Strength 20, angle 15 and
    // side 0 give a force 0.1 long turned by 195 degrees, to the left and slightly down.
    const int32_t strength = scriptRandom.GetRange(round_factor.MinWindPower, round_factor.MaxWindPower);
    const float angle = scriptRandom.GetRange(-30.0f, 30.0f);
    const int32_t side = scriptRandom.GetRange(0, 2);
    const float turn = glm::radians(angle + (side == 0 ? 180.0f : 0.0f));
    const glm::vec3 direction =
        glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)) * glm::vec3(1.0f, 0.0f, 0.0f);
    m_activatedWindForce = direction * (static_cast<float>(strength) * kForcePerStrength);
    UpdateWind();
    handleWindSound();
}

void WindManager::UpdateWind() {
    float resistance = 0.0f;
    if (const corvane::GameMateDefine* mate = UIManager::GetGameMateBySkillType(kAddWindResistance))
        resistance = mate->skillResult;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (const corvane::TalentDefine* talent = tables ? tables->GetTalentByID(kWindTalentId) : nullptr) {
        const int32_t level = corvane::Player::instance().GetTalentSkills(talent->ID);
        // Level 2 with increaseParam 10 adds 2 x 10 x 0.01 = 0.2.
        if (level > 0)
            resistance += static_cast<float>(level) * static_cast<float>(talent->increaseParam) * 0.01f;
    }
    windResistance = std::clamp(resistance, 0.0f, 1.0f);
    originBuff = windResistance;
}

void WindManager::OnOpenOrCloseWind(bool close) {
    windResistance = close ? 1.0f : originBuff;
}

void WindManager::handleWindSound() const {
    Qel::Sound::SoundManager::Instance().Play("UI_WIND_CHANGE", Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

glm::vec3 WindManager::WindWithRotation(const km::Transform* trans) const {
    const glm::vec3 wind = realWindWithBuff();
    return trans ? trans->TransformDirection(wind) : wind;
}

WindPower WindManager::getWindPower(const glm::vec3& wind) {
    // Comparing squares saves the root: 2.25 is a length of 1.5, which already counts as Strong.
    const float sq = glm::dot(wind, wind);
    if (sq == 0.0f) return WindPower::None;
    return sq < 2.25f ? WindPower::Weak : WindPower::Strong;
}
