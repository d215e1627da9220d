#include "services/bridge/GMSExt.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "frame/startup/Global.h"
#include "services/ads/ContrastTest.h"

std::string_view RewardedAdTypeName(RewardedAdType type) {
    switch (type) {
        case RewardedAdType::HP:
            return "HP";
    }
    return "?";
}

void GMSExt::LogEvent(std::string_view event, std::string_view details) {
    if (km::Application::IsEditor()) return;
    km::Trace::Emit("analytics", event, details);
}

void GMSExt::LogFirstLogin(GMS&) {
    LogEvent(kFirstLogin);
}

void GMSExt::LogLevel(int32_t levelIndex) {
    LogEvent("LEVEL", std::to_string(levelIndex));
}

void GMSExt::OnFirstOpenTalentEnoughPoint() {
    LogEvent(kFirstOpenTalentEnoughPoint);
}

void GMSExt::LogWeaponUse(int32_t weaponId) {
    LogEvent(kWeaponUse, "WEAPON_ID=" + std::to_string(weaponId));
}

void GMSExt::LogLevelStart(int32_t level) {
    LogEvent("EventLevelStart", fmt::format("Level={}", level));
    LogEvent(fmt::format("lvl_{}_enter", level), fmt::format("groupID={}", ContrastTest::GroupId()));
}

void GMSExt::LogRewardedAd(std::string_view, RewardedAdType type) {
    const std::string_view name = RewardedAdTypeName(type);
    LogEvent("EVT_REWARDEDAD_SUCCESS",
             fmt::format("groupID={} TYPE={} LEVEL={}", ContrastTest::GroupId(), name, Global::currLevel()));
    LogEvent(fmt::format("EVT_RWD_{}", name));
}

void GMSExt::OnMateUnlock(int32_t mateId) {
    LogEvent("EVT_MATE_UNLOCK", fmt::format("MATE_ID={}", mateId));
}

void GMSExt::OnMateEquiped(int32_t mateId) {
    LogEvent("EVT_MATE_EQUIPED", fmt::format("MATE_ID={}", mateId));
}
