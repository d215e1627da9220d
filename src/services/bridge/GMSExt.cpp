/*
 * Turns gameplay moments into analytics events, each made of a name and an ordered list of text
 * pairs. A logging method first asks Off(), then converts its arguments with Text() or
 * FormatLevel(), and passes the result through Send() to RaveltProxy, or calls RaveltProxy
 * directly for missions and level numbers. Some event names are assembled at run time from an ad
 * type or a padded level, so the helpers that produce those texts decide the names as well as the
 * values. The one piece of mutable state is a skip flag, exposed by reference and not consulted by
 * the logging methods.
 */
#include "services/bridge/GMSExt.h"

#include <string>
#include <utility>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/core/Resettable.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Preferences.h"
#include "frame/core/Core.h"
#include "frame/startup/Global.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/RaveltProxy.h"

namespace {

using Map = std::vector<std::pair<std::string, std::string>>;

struct State {
    bool skipNextInterAd = false;
};

// A function-local static is constructed on first call, which lets the initialiser of
// IsSkipNextINTER_Ad use it during static initialisation without depending on the order of
// globals.
State& St() {
    static km::Resettable<State> state("GMSExt", km::ResetLayer::Game);
    return *state;
}

// Shared by the events without parameters; the reference stays valid because the static lives
// until program exit.
const Map& EmptyDict() {
    static const Map empty;
    return empty;
}

// Tested first in the logging methods, so in the editor they return before reading preferences,
// the current level or the player data.
bool Off() {
    return km::Application::IsEditor();
}

std::string GroupId() {
    return std::to_string(km::Preferences::Instance().GetInt(ContrastTest::CONTRAST_TEST_KEY(), 0));
}

// Text is overloaded on int32_t and bool, and the argument's type picks the format: 1 gives "1",
// true gives "True". Don't pass a string literal: a char pointer converts to bool and would come
// out as "True". Texts go into the map directly.
std::string Text(int32_t v) {
    return std::to_string(v);
}

std::string Text(bool v) {
    return v ? "True" : "False";
}

void Send(const std::string& name, const Map& map) {
    RaveltProxy::LogEvent(name, map);
}

// The map is a plain vector, so a key may occur more than once; this removes each pair with that
// key and keeps the others in order.
void Erase(Map& map, const std::string& key) {
    std::erase_if(map, [&](const auto& p) { return p.first == key; });
}

// Gives 0 when the data core does not exist yet or has no player proxy, so a failed level can be
// logged without player data.
int MaxLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->maxlevel() : 0;
}

}  // namespace

// Bound once to the field inside the shared State. Reads and writes through the reference act on
// that field, so the State object has to stay at the same address while the reference is in use.
bool& GMSExt::IsSkipNextINTER_Ad = St().skipNextInterAd;

std::string RewardedAdTypeName(RewardedAdType type) {
    // Indexed by the enum's numeric value, so the order must follow RewardedAdType exactly: value
    // 2 gives "AD_2_WEAPON", value 13 gives "Roller". The spelling and case also end up in event
    // names such as "EVT_RWD_Roller".
    static constexpr const char* kNames[] = {
        "REWARD_BOX", "SLOT_MACHINE", "AD_2_WEAPON",      "BAG",       "STORE",     "CHAPTER_CD_PARACHUTE",
        "REVIVE",     "HP",           "UnlimitFirePower", "LevelItem", "CS_RELIVE", "CS_DOUBLE_GOLD",
        "CS_LEVELUP", "Roller",       "IN_BATTLE"};
    const int v = static_cast<int>(type);
    // Both bounds are needed because a cast can put any int into the enum: 15 is past the last
    // entry and returns "15", -1 returns "-1".
    if (v >= 0 && v < static_cast<int>(std::size(kNames))) return kNames[v];
    return std::to_string(v);
}

std::string InterstitialAdTypeName(InterstitialAdType type) {
    // Without a default label, a compiler can warn when a new member has no case; until it gets
    // one, its number is returned below.
    switch (type) {
        case InterstitialAdType::LEVEL_END:
            return "LEVEL_END";
        case InterstitialAdType::LEVEL_BEGIN:
            return "LEVEL_BEGIN";
    }
    return std::to_string(static_cast<int>(type));
}

std::string GMSExt::FormatLevel(int32_t lv) {
    const std::string n = std::to_string(lv);
    // The limits rise, so the first match fixes the padding: 42 fails the test for 10, passes the
    // one for 100 and becomes "000" + "42" = "00042".
    if (lv < 10) return "0000" + n;
    if (lv < 100) return "000" + n;
    if (lv < 1000) return "00" + n;
    if (lv < 10000) return "0" + n;
    return n;
}

void GMSExt::LogRewardedAd(std::string_view, RewardedAdType rType) {
    if (Off()) return;
    const std::string type = RewardedAdTypeName(rType);
    // LEVEL is plain decimal here, so level 7 is sent as "7" and not as "00007".
    Map map{{"groupID", GroupId()}, {"TYPE", type}, {"LEVEL", Text(Global::currLevel())}};
    Send("EVT_REWARDEDAD_SUCCESS", map);
    // The type moves from the parameters into the event name, so TYPE is dropped only after the
    // first event has gone out. For REVIVE the second event is "EVT_RWD_REVIVE" with groupID and
    // LEVEL.
    Erase(map, "TYPE");
    Send("EVT_RWD_" + type, map);
}

void GMSExt::LogInterstitialAd(InterstitialAdType rType) {
    if (Off()) return;
    const std::string type = InterstitialAdTypeName(rType);
    Map map{{"groupID", GroupId()}, {"TYPE", type}};
    Send("EVT_INT_AD", map);
    // Same two-step pattern as LogRewardedAd: LEVEL_END is first a TYPE value, then part of the
    // name "EVT_INT_LEVEL_END".
    Erase(map, "TYPE");
    Send("EVT_INT_" + type, map);
}

void GMSExt::LogLevel(int32_t levelIndex) {
    if (Off()) return;
    RaveltProxy::LogLevel(levelIndex);
}

void GMSExt::LogLevelStart(int32_t levelId) {
    if (Off()) return;
    // One padded text serves the mission id, the Level parameter and the event name; level 7 gives
    // "00007" and "lvl_00007_enter".
    const std::string level = FormatLevel(levelId);
    RaveltProxy::LogMissionBegin(level);
    Send("EventLevelStart", {{"Level", level}});
    Send("lvl_" + level + "_enter", {{"groupID", GroupId()}});
}

void GMSExt::LogLevelEnd(int32_t levelId, bool success) {
    if (Off()) return;
    const std::string level = FormatLevel(levelId);
    // The mission result goes out before the general end event. A failure adds its own per-level
    // event with the player's best level; a win has no per-level counterpart.
    if (success) {
        RaveltProxy::LogMissionCompleted(level);
    } else {
        RaveltProxy::LogMissionFailed(level, "fail");
        Send("lvl_" + level + "_failed", {{"maxLevelID", Text(MaxLevel())}, {"groupID", GroupId()}});
    }
    Send("EventLevelEnd", {{"Success", Text(success)}, {"Level", level}});
}

void GMSExt::LogLevelReplay(int32_t levelID) {
    if (Off()) return;
    // LEVEL is the padded form here, while LogReview sends the same key in plain decimal.
    Send("lvl_Replay", {{"LEVEL", FormatLevel(levelID)}});
}

void GMSExt::LogFirstLogin() {
    if (Off()) return;
    Send("FIRST_LOGIN", EmptyDict());
}

void GMSExt::LogWeaponUse(int32_t weaponId) {
    if (Off()) return;
    Send("EVT_WEAPON_USE", {{"WEAPON_ID", Text(weaponId)}});
}

void GMSExt::LogWeaponPurchase(int32_t weaponId) {
    if (Off()) return;
    Send("EVT_WEAPON_PURCHASE", {{"WEAPON_ID", Text(weaponId)}});
}

void GMSExt::LogReview(int32_t level, bool goahead) {
    if (Off()) return;
    Send("EVT_REVIEW_GAME", {{"LEVEL", Text(level)}, {"GO_AHEADID", Text(goahead)}});
}

void GMSExt::LogSlotMachineOpen() {
    if (Off()) return;
    Send("EVT_SLOTMACHINE_OPEN", EmptyDict());
}

void GMSExt::LogSlotMachineAdRequest() {
    if (Off()) return;
    // This event name has no "EVT_" prefix; the string is what the receiver sees, so changing it
    // would start a separate event.
    Send("LogSlotMachineAdRequest", EmptyDict());
}

void GMSExt::LogRewardBoxOpen() {
    if (Off()) return;
    Send("EVT_REWARDBOX_OPEN", EmptyDict());
}

void GMSExt::LogRewardBoxAdRequest() {
    if (Off()) return;
    Send("EVT_REWARDBOX_REQUEST", EmptyDict());
}

void GMSExt::LogAd2Weapon(int32_t weaponId, int32_t currAdIdx, int32_t adTotal) {
    if (Off()) return;
    Send("EVT_AD_2_WEAPON",
         {{"WEAPONID", Text(weaponId)}, {"CURR", Text(currAdIdx)}, {"TOTAL", Text(adTotal)}});
}

void GMSExt::OnMateFunctionUnlock(int32_t) {
    if (Off()) return;
    Send("EVT_MATE_FUNCTION_UNLOCK", EmptyDict());
}

void GMSExt::OnEnterMatePanel() {
    if (Off()) return;
    Send("EVT_ENTER_MATE_PANEL", EmptyDict());
}

void GMSExt::OnMateUnlock(int32_t mateId) {
    if (Off()) return;
    Send("EVT_MATE_UNLOCK", {{"MATE_ID", Text(mateId)}});
}

void GMSExt::OnMateEquiped(int32_t mateId) {
    if (Off()) return;
    Send("EVT_MATE_EQUIPED", {{"MATE_ID", Text(mateId)}});
}

void GMSExt::OnTalentDrawCount(int32_t count, int32_t talentId) {
    if (Off()) return;
    // The map lists the talent before the count, the reverse of the argument order; both are
    // int32_t, so the compiler won't notice swapped arguments.
    Send("EVT_TALENT_DRAWCOUNT", {{"Talent_ID", Text(talentId)}, {"DrawCount", Text(count)}});
}

void GMSExt::OnFirstOpenTalentEnoughPoint() {
    if (Off()) return;
    Send("EVT_FIRST_OPEN_TALENT_ENOUGH_POINT", EmptyDict());
}

void GMSExt::OnEnterDungeon(const std::string& enterMethod, int32_t periodNum) {
    if (Off()) return;
    Send("EVT_ENTER_DUNGEON", {{"periodNum", Text(periodNum)}, {"EnterMethod", enterMethod}});
}

void GMSExt::OnEnterTalent(int32_t point) {
    if (Off()) return;
    Send("EVT_ENTER_TALENT", {{"point", Text(point)}});
}

void GMSExt::OnPassDungeonLevel(int32_t rowNum, int32_t periodNum, int32_t sinperCount, int32_t shootgunCount,
                                int32_t sinperBulletCount, int32_t shootgunBulletCount, int32_t playAdCount) {
    if (Off()) return;
    // rowNum comes before periodNum in this signature, but OnClickDungeonGrid takes periodNum
    // first. The keys keep the values apart once they are in the map; callers must watch the
    // order.
    Send("EVT_PASS_DUNGEON_LEVEL", {{"periodNum", Text(periodNum)},
                                    {"rowNum", Text(rowNum)},
                                    {"sinperCount", Text(sinperCount)},
                                    {"shootgunCount", Text(shootgunCount)},
                                    {"sinperBulletCount", Text(sinperBulletCount)},
                                    {"shootgunBulletCount", Text(shootgunBulletCount)},
                                    {"playAdCount", Text(playAdCount)}});
}

void GMSExt::OnFailDungeonLevel(int32_t periodNum, int32_t infoID, int32_t levelID,
                                int32_t sinperLeftBulletCount, int32_t shootgunLeftBulletCount) {
    if (Off()) return;
    Send("EVT_FAIL_DUNGEON_LEVEL", {{"periodNum", Text(periodNum)},
                                    {"infoID", Text(infoID)},
                                    {"levelID", Text(levelID)},
                                    {"sinperLeftBulletCount", Text(sinperLeftBulletCount)},
                                    {"shootgunLeftBulletCount", Text(shootgunLeftBulletCount)}});
}

void GMSExt::OnClickDungeonGrid(int32_t periodNum, int32_t rowNum, int32_t infoID, int32_t kindType) {
    if (Off()) return;
    Send("EVT_CLICK_DUNGEON_GRID", {{"periodNum", Text(periodNum)},
                                    {"rowNum", Text(rowNum)},
                                    {"infoID", Text(infoID)},
                                    {"kindType", Text(kindType)}});
}

void GMSExt::OnResultDungeonLevel(int32_t levelID, const std::string& result, int32_t bulletCostCount) {
    if (Off()) return;
    // The result text is passed on unchanged, so its set of values is decided by the caller.
    Send("EVT_RESULT_DUNGEON_LEVEL",
         {{"levelID", Text(levelID)}, {"result", result}, {"bulletCostCount", Text(bulletCostCount)}});
}
