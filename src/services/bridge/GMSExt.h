#pragma once
// GMSExt: the game's analytics events. Every function turns its arguments into named events with
// text parameters and hands them to the platform SDK through RaveltProxy: nearly all as
// "logEvent" with a text map, the level functions also as mission begin, completed and failed
// calls, the new best level as "logLevel". Nothing is stored or retried here, and inside the
// editor nothing is sent at all.
//
// Parameter values: "groupID" is the group id stored under ContrastTest::CONTRAST_TEST_KEY (0
// when absent), read again for every event; levels are FormatLevel texts unless noted; integers
// are decimal, booleans "True"/"False", ad types their member names (a value outside the members
// is written as its number). Events without parameters share one empty map. Main thread.

#include <cstdint>
#include <string>
#include <string_view>

// What a rewarded ad was watched for.
enum class RewardedAdType {
    REWARD_BOX = 0,
    SLOT_MACHINE = 1,
    AD_2_WEAPON = 2,
    BAG = 3,
    STORE = 4,
    CHAPTER_CD_PARACHUTE = 5,
    REVIVE = 6,
    HP = 7,
    UnlimitFirePower = 8,
    LevelItem = 9,
    CS_RELIVE = 10,
    CS_DOUBLE_GOLD = 11,
    CS_LEVELUP = 12,
    Roller = 13,
    IN_BATTLE = 14,
};
// When an interstitial was shown.
enum class InterstitialAdType { LEVEL_END = 0, LEVEL_BEGIN = 1 };

// The member's name as declared, or the number of a value outside the members.
std::string RewardedAdTypeName(RewardedAdType type);
std::string InterstitialAdTypeName(InterstitialAdType type);

class GMSExt {
public:
    // Tags callers pass with rewarded and interstitial ads; they are never sent.
    static constexpr std::string_view REWARDEDAD_TAG_DOUBLE = "DOUBLE";
    static constexpr std::string_view REWARDEDAD_TAG_ENTER_BULLETS = "ENTER";
    static constexpr std::string_view REWARDEDAD_TAG_FAILURE_BULLETS = "FAILURE";
    static constexpr std::string_view REWARDEDAD_TAG_BATTLE_BULLETS = "BATTLE";
    static constexpr std::string_view REWARDEDAD_TAG_HP = "HP";
    static constexpr std::string_view REWARDEDAD_TAG_WEAPON = "WEAPON";
    static constexpr std::string_view REWARDEDAD_TAG_CS_DOUBLE_GOLD = "CS_DOUBLE_GOLD";
    static constexpr std::string_view REWARDEDAD_TAG_BATTLE_CS_DAILY_GOLD = "CS_DAILY_GOLD";
    static constexpr std::string_view REWARDEDAD_TAG_CS_RELIVE = "CS_RELIVE";
    static constexpr std::string_view REWARDEDAD_TAG_CS_LEVELUP = "CS_LEVELUP";
    static constexpr std::string_view INTER_TAG_CS_LEVLE_END = "CS_LEVEL_END";

    // Read and cleared by the level-end interstitial timing; nothing sets it.
    static bool& IsSkipNextINTER_Ad;

    // Levels 0..9999 as five digits ("00007"); 10000 and above as they are; a negative level gets
    // the four zeros before its sign ("0000-1").
    static std::string FormatLevel(int32_t lv);

    // "EVT_REWARDEDAD_SUCCESS" {groupID, TYPE, LEVEL = Global::currLevel}, then
    // "EVT_RWD_<type>" with the same map without TYPE.
    static void LogRewardedAd(std::string_view tag, RewardedAdType rType);
    // "EVT_INT_AD" {groupID, TYPE}, then "EVT_INT_<type>" {groupID}.
    static void LogInterstitialAd(InterstitialAdType rType);
    // "logLevel"(levelIndex).
    static void LogLevel(int32_t levelIndex);
    // "logMissionBegin"(level), "EventLevelStart" {Level}, "lvl_<level>_enter" {groupID}.
    static void LogLevelStart(int32_t levelId);
    // Won: "logMissionCompleted"(level). Failed: "logMissionFailed"(level, "fail") and
    // "lvl_<level>_failed" {maxLevelID = PlayerProxy maxlevel, groupID}. Then "EventLevelEnd"
    // {Success, Level}.
    static void LogLevelEnd(int32_t levelId, bool success);
    static void LogLevelReplay(int32_t levelID);
    static void LogFirstLogin();
    static void LogWeaponUse(int32_t weaponId);
    static void LogWeaponPurchase(int32_t weaponId);
    // "EVT_REVIEW_GAME" {LEVEL in plain decimal, GO_AHEADID}.
    static void LogReview(int32_t level, bool goahead);
    static void LogSlotMachineOpen();
    static void LogSlotMachineAdRequest();
    static void LogRewardBoxOpen();
    static void LogRewardBoxAdRequest();
    static void LogAd2Weapon(int32_t weaponId, int32_t currAdIdx, int32_t adTotal);
    // The level is not sent.
    static void OnMateFunctionUnlock(int32_t level);
    static void OnEnterMatePanel();
    static void OnMateUnlock(int32_t mateId);
    static void OnMateEquiped(int32_t mateId);
    static void OnTalentDrawCount(int32_t count, int32_t talentId);
    static void OnFirstOpenTalentEnoughPoint();
    static void OnEnterDungeon(const std::string& enterMethod, int32_t periodNum);
    static void OnEnterTalent(int32_t point);
    static void OnPassDungeonLevel(int32_t rowNum, int32_t periodNum, int32_t sinperCount,
                                   int32_t shootgunCount, int32_t sinperBulletCount,
                                   int32_t shootgunBulletCount, int32_t playAdCount);
    static void OnFailDungeonLevel(int32_t periodNum, int32_t infoID, int32_t levelID,
                                   int32_t sinperLeftBulletCount, int32_t shootgunLeftBulletCount);
    static void OnClickDungeonGrid(int32_t periodNum, int32_t rowNum, int32_t infoID, int32_t kindType);
    static void OnResultDungeonLevel(int32_t levelID, const std::string& result, int32_t bulletCostCount);
};
