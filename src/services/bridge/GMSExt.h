#pragma once
// GMSExt: the game's analytics events. Each event writes an `analytics <event>` trace line
// (nothing inside the editor).

#include <cstdint>
#include <string_view>

class GMS;

// What a rewarded ad was watched for (so far the stamina refill).
enum class RewardedAdType { HP = 7 };
std::string_view RewardedAdTypeName(RewardedAdType type);

class GMSExt {
public:
    static constexpr std::string_view kFirstLogin = "FIRST_LOGIN";
    static constexpr std::string_view kFirstOpenTalentEnoughPoint = "EVT_FIRST_OPEN_TALENT_ENOUGH_POINT";
    static constexpr std::string_view kWeaponUse = "EVT_WEAPON_USE";

    // "FIRST_LOGIN" without parameters.
    static void LogFirstLogin(GMS& gms);
    // Reports the new best level to the bridge's level log (`analytics LEVEL <level>`).
    static void LogLevel(int32_t levelIndex);
    static void OnFirstOpenTalentEnoughPoint();
    // The weapon a battle is fought with: `analytics EVT_WEAPON_USE WEAPON_ID=<id>`.
    static void LogWeaponUse(int32_t weaponId);
    // "EventLevelStart Level=<level>", then "lvl_<level>_enter groupID=<A/B group>".
    static void LogLevelStart(int32_t level);
    // "EVT_REWARDEDAD_SUCCESS groupID=<group> TYPE=<type name> LEVEL=<Global.currLevel>", then
    // "EVT_RWD_<type name>"; the tag is not sent.
    static void LogRewardedAd(std::string_view tag, RewardedAdType type);
    // "EVT_MATE_UNLOCK MATE_ID=<id>" and "EVT_MATE_EQUIPED MATE_ID=<id>".
    static void OnMateUnlock(int32_t mateId);
    static void OnMateEquiped(int32_t mateId);

    // One event with optional detail text.
    static void LogEvent(std::string_view event, std::string_view details = {});
};
