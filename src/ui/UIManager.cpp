/*
 * Keeps one process-wide State record behind static references, so screens read and write shared
 * UI values by name while the static methods combine them with the player record, the data tables
 * and the preferences. Weapon, mate and gift-pack queries follow one path: look up the row or
 * player entry, log a miss, then filter or grant. The component adds what needs a running scene:
 * Awake subscribes to messages, Start fills the reward list and the timer lengths, Update steps
 * the two countdowns. Until Start has run, the reward list is empty and both lengths are 0.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <limits>

#include "battle/StaticObjectManager.h"
#include "data/TableData.h"
#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/events/Messenger.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/AdExhibitionUI.h"
#include "services/ads/AdManager.h"
#include "services/ads/ContrastTest.h"
#include "services/ads/InterstitialEnterPanel.h"
#include "services/ads/store/IAPManager.h"
#include "services/bridge/GMSExt.h"
#include "ui/PrventMultipleCall.h"
#include "ui/tips/PurchaseTip.h"
#include "ui/tips/UITips.h"

namespace {

// Messages are matched by this text, so a sender has to broadcast exactly the same string with the
// same argument types as the listeners in Awake.
constexpr const char* kEnterLevel = "ENTER_LEVEL";
constexpr const char* kEnterLevelCS = "ENTER_LEVEL_CS";
constexpr const char* kTipsOfNoAd = "TIPS_OF_NOAD";

// Member order matters here: giftPack is initialised from pack_1, pack_2 and pack_3, so these must
// be declared before it.
struct State {
    bool IsAdRewardCd = false;
    int32_t AdRewardCD = 43200;
    float AdRewardTime = 0.0f;
    float coolingTime = 0.0f;
    bool IsAdCountDown = false;
    std::function<void(float)> onCoolingToComplete;
    std::function<void(float)> onAdRewardToComplete;
    km::Handle<InterstitialEnterPanel> adEnterPanel;
    std::vector<int32_t> rewardWeaponList;
    int32_t boxRewardAdOpenLV = 13;
    bool isHorizontalVersion = false;
    km::Handle<UITips> uiTips;
    bool isNewCrownSettle = false;
    bool isGuideVersion = false;
    km::Handle<AdExhibitionUI> adExhibitionUI;
    int32_t preBtnType = 5;
    std::vector<int32_t> guideVersionCfg{1, 4};
    std::optional<std::vector<UIGetItem>> UIGetItems;
    std::vector<int32_t> pack_1{33, 28};
    std::vector<int32_t> pack_2{21, 34, 26, 29, 30, 39};
    std::vector<int32_t> pack_3{31, 17, 36, 38, 14, 27, 7,  28, 22, 25,
                                37, 32, 21, 33, 34, 30, 29, 26, 39, 24};
    // The map holds copies of the three lists. Changing pack_1 later leaves giftPack[1] as it was,
    // and OwnGiftPackWeapons reads only giftPack.
    std::map<int32_t, std::vector<int32_t>> giftPack{{1, pack_1}, {2, pack_2}, {3, pack_3}};
    bool upgradeAdEnable = true;
    bool isEnterShop = false;
    std::vector<int32_t> shownWeapons;
    km::RoutineHandle cor;
    // A vector of pairs instead of a map keeps the listed order, 94 before 70, which
    // GetAdRewardWeaponList passes on to its callers.
    std::vector<std::pair<int32_t, int32_t>> RewardWeaponDic{{94, 5}, {70, 5}};
    int32_t AdRewardDollars = 500;
};

// The function-local static is built on the first call, so the reference definitions below always
// find a constructed State, whichever source file is initialised first.
State& S() {
    static km::Resettable<State> state("UIManager", km::ResetLayer::Game);
    return *state;
}

// Writes the 0 before reading, so after the first read the key exists and a later HasKey on it
// answers true.
int32_t ReadOrCreate(const char* key) {
    auto& prefs = km::Preferences::Instance();
    if (!prefs.HasKey(key)) prefs.SetInt(key, 0);
    return prefs.GetInt(key, 0);
}

// The sum is formed in 64 bits, where two 32-bit values cannot overflow, and then clamped. For
// example 2147483600 + 100 gives 2147483700, which is stored as 2147483647 instead of wrapping to
// a negative balance.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The pointer is borrowed from DataManager and may be null; callers have to test it before use.
// `op` only names the caller in the log line.
corvane::TableData* Tables(const char* op) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) km::Log::Errorf("UIManager.{}: no tables", op);
    return tables;
}

// The row, or none with one log line naming the operation, the table and the id.
template <class Row>
const Row* Found(const Row* row, const char* op, int32_t id) {
    // A row type used here has to offer a static kTableName for the message.
    if (!row) km::Log::Errorf("UIManager.{}: no {} row {}", op, Row::kTableName, id);
    return row;
}

// Answers 0 when the core or its proxy does not exist yet. Threshold checks such as IsOpenAdBlock
// then stay closed, while ExecuteGuideAni sees a player who has passed no level.
int32_t MaxLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->maxlevel() : 0;
}

// The player's state of a weapon; none, with one log line, when the record has no entry for it.
std::optional<corvane::data::WeaponState> WeaponEntry(int32_t weaponId, const char* op) {
    // A linear scan over the record's key/value entries; the first entry with the id decides.
    for (const auto& e : corvane::Player::instance().Info().weapons())
        if (e.key() == weaponId) return static_cast<corvane::data::WeaponState>(e.value());
    km::Log::Errorf("UIManager.{}: the player has no weapon {}", op, weaponId);
    return std::nullopt;
}

// A weapon missing from the record counts as not owned, the same answer as for one in any state
// other than Own.
bool IsOwned(int32_t weaponId, const char* op) {
    const auto state = WeaponEntry(weaponId, op);
    return state && *state == corvane::data::Own;
}

// Countdown step of one timer: the callback sees the new length, and the last frame's value
// (0 or below) ends the countdown with the length back at 5.
void StepCountDown(bool& running, float& length, const std::function<void(float)>& onStep, float dt) {
    // A stopped timer keeps its length and makes no callback, so setting the flag is enough to
    // start a full countdown once the length is armed.
    if (!running) return;
    length -= dt;
    // The callback runs before the reset below, so it can recognise the end by a value of 0 or
    // less. With 0.01 s left and a 0.016 s frame it receives about -0.006, and only then does the
    // length return to 5.
    if (onStep) onStep(length);
    if (length <= 0.0f) {
        running = false;
        length = UIManager::mFT;
    }
}

}  // namespace

// These references are bound during static initialisation. Another file's static initialiser must
// not use them, since the order between source files is not fixed; the rewardWeaponList function
// has no such limit.
bool& UIManager::IsAdRewardCd = S().IsAdRewardCd;
int32_t& UIManager::AdRewardCD = S().AdRewardCD;
float& UIManager::AdRewardTime = S().AdRewardTime;
float& UIManager::coolingTime = S().coolingTime;
bool& UIManager::IsAdCountDown = S().IsAdCountDown;
std::function<void(float)>& UIManager::onCoolingToComplete = S().onCoolingToComplete;
std::function<void(float)>& UIManager::onAdRewardToComplete = S().onAdRewardToComplete;
km::Handle<InterstitialEnterPanel>& UIManager::adEnterPanel = S().adEnterPanel;
int32_t& UIManager::boxRewardAdOpenLV = S().boxRewardAdOpenLV;
bool& UIManager::isHorizontalVersion = S().isHorizontalVersion;
km::Handle<UITips>& UIManager::uiTips = S().uiTips;
bool& UIManager::isNewCrownSettle = S().isNewCrownSettle;
bool& UIManager::isGuideVersion = S().isGuideVersion;
km::Handle<AdExhibitionUI>& UIManager::adExhibitionUI = S().adExhibitionUI;
int32_t& UIManager::preBtnType = S().preBtnType;
std::vector<int32_t>& UIManager::guideVersionCfg = S().guideVersionCfg;
std::optional<std::vector<UIGetItem>>& UIManager::UIGetItems = S().UIGetItems;
std::vector<int32_t>& UIManager::pack_1 = S().pack_1;
std::vector<int32_t>& UIManager::pack_2 = S().pack_2;
std::vector<int32_t>& UIManager::pack_3 = S().pack_3;
std::map<int32_t, std::vector<int32_t>>& UIManager::giftPack = S().giftPack;
bool& UIManager::upgradeAdEnable = S().upgradeAdEnable;
bool& UIManager::isEnterShop = S().isEnterShop;
std::vector<int32_t>& UIManager::shownWeapons = S().shownWeapons;
km::RoutineHandle& UIManager::cor = S().cor;
std::vector<std::pair<int32_t, int32_t>>& UIManager::RewardWeaponDic = S().RewardWeaponDic;
int32_t& UIManager::AdRewardDollars = S().AdRewardDollars;

std::vector<int32_t>& UIManager::rewardWeaponList() {
    return S().rewardWeaponList;
}

// Assigns the whole list instead of appending, so calling it again yields the same 24 ids without
// duplicates.
void UIManager::InitRewardWeaponList() {
    rewardWeaponList() = {82, 61, 83, 62, 84, 63, 85, 64, 86, 65, 87, 66,
                          88, 67, 89, 68, 90, 69, 91, 92, 71, 93, 95, 96};
}

// ---- preference-backed values ----

int32_t UIManager::CurrUseWeapon() {
    return ReadOrCreate(kArmedWeaponKey);
}
void UIManager::CurrUseWeapon(int32_t value) {
    km::Preferences::Instance().SetInt(kArmedWeaponKey, value);
}
int32_t UIManager::TempCoins() {
    return ReadOrCreate(kTempCoinsKey);
}
void UIManager::TempCoins(int32_t value) {
    km::Preferences::Instance().SetInt(kTempCoinsKey, value);
}
int32_t UIManager::TempDiamonds() {
    return ReadOrCreate(kTempDiamondsKey);
}
void UIManager::TempDiamonds(int32_t value) {
    km::Preferences::Instance().SetInt(kTempDiamondsKey, value);
}

// Tests for non-zero, not for positive, so a negative amount also counts as held and is applied by
// HandleTempCurrency.
bool UIManager::HasTempCurrency() {
    return TempCoins() != 0 || TempDiamonds() != 0;
}

void UIManager::OnClearCurrency() {
    TempDiamonds(0);
    TempCoins(0);
}

// Clearing comes last, after both balances are credited, so a second call finds nothing held and
// pays nothing twice. With 100 dollars and 30 temporary coins the player ends at 130 and
// TEMP_COINS at 0.
void UIManager::HandleTempCurrency() {
    if (!HasTempCurrency()) return;
    corvane::Player& player = corvane::Player::instance();
    const int32_t dollars = player.dollars();
    const int32_t diamonds = player.diamonds();
    player.SetDollars(SaturatingAdd(dollars, TempCoins()));
    player.SetDiamonds(SaturatingAdd(diamonds, TempDiamonds()));
    OnClearCurrency();
}

// The stored date is rewritten only when it is missing or differs from today, which avoids a
// preference write on each call.
std::string UIManager::CurrDateTime() {
    auto& prefs = km::Preferences::Instance();
    const std::string today = corvane::DateText::Today();
    if (!prefs.HasKey(kCurrDateTimeKey) || prefs.GetString(kCurrDateTimeKey) != today)
        prefs.SetString(kCurrDateTimeKey, today);
    return prefs.GetString(kCurrDateTimeKey);
}

// The date itself is the key, so the count starts at 0 on a new day without any reset step. Unlike
// the integer getters above, reading does not create the key.
int32_t UIManager::RewardExhibitionCount() {
    return km::Preferences::Instance().GetInt(CurrDateTime(), 0);
}

// Stores the given value as the day's total and does not add to it; a caller that counts up must
// read, increment and write back.
void UIManager::RewardExhibitionCount(int32_t value) {
    km::Preferences::Instance().SetInt(CurrDateTime(), value);
}

// ---- ad-reward weapons ----

std::vector<int32_t> UIManager::GetAdRewardWeaponList() {
    std::vector<int32_t> out;
    for (const auto& [id, count] : RewardWeaponDic) {
        const auto state = WeaponEntry(id, "GetAdRewardWeaponList");
        // Weapons without a player entry are left out too, since their state is unknown.
        if (state && *state != corvane::data::Own) out.push_back(id);
    }
    return out;
}

// 0 doubles as "not an ad-reward weapon", and GetLuckyDrawList relies on that by testing for a
// count above 0. Keep the counts in RewardWeaponDic positive.
int32_t UIManager::GetAdRewardUnlockCount(int32_t weaponId) {
    for (const auto& [id, count] : RewardWeaponDic)
        if (id == weaponId) return count;
    return 0;
}

// Open from a highest level of 4 on, and only while at least one listed weapon is still not owned.
// Owning both 94 and 70 closes the feature for good as long as the list stays the same.
bool UIManager::IsOpenAdRewardFun() {
    size_t owned = 0;
    for (const auto& entry : RewardWeaponDic)
        if (IsOwned(entry.first, "IsOpenAdRewardFun")) ++owned;
    return owned < RewardWeaponDic.size() && MaxLevel() > 3;
}

// Tells whether the id is listed while the feature is open, not whether the weapon can still be
// earned: with 94 owned and 70 not, it answers true for both.
bool UIManager::IsAdRewardWeapon(int32_t weaponId) {
    if (!IsOpenAdRewardFun()) return false;
    return std::any_of(RewardWeaponDic.begin(), RewardWeaponDic.end(),
                       [weaponId](const auto& e) { return e.first == weaponId; });
}

bool UIManager::IsNewSettleWeapon(int32_t weaponId) {
    const auto& list = rewardWeaponList();
    return std::find(list.begin(), list.end(), weaponId) != list.end();
}

// ---- lucky draws ----

std::vector<const corvane::WeaponDefine*> UIManager::GetLuckyDrawList() {
    std::vector<const corvane::WeaponDefine*> out;
    corvane::TableData* tables = Tables("GetLuckyDrawList");
    if (!tables) return out;
    const corvane::Player& player = corvane::Player::instance();
    // IsAdRewardWeapon, with the feature's switch read once.
    const bool adRewardOpen = IsOpenAdRewardFun();
    for (const corvane::WeaponDefine& row : tables->Weapon) {
        if (row.isCommon < 1 || row.rewardFragmentCount < 1) continue;
        const auto state = WeaponEntry(row.id, "GetLuckyDrawList");
        // Only weapons in the Inactive state can be drawn; any other state, or no entry at all,
        // drops the row.
        if (!state || *state != corvane::data::Inactive) continue;
        // Drops weapons whose fragments are already complete: with 20 needed, 19 held keeps the
        // row and 20 held removes it.
        if (player.GetFragmentCounts(row.id) >= row.rewardFragmentCount) continue;
        // Weapons earned through ads or level rewards stay out of the draw. Once the ad-reward
        // feature is closed, its weapons are no longer excluded by this line.
        if ((adRewardOpen && GetAdRewardUnlockCount(row.id) > 0) || IsNewSettleWeapon(row.id)) continue;
        out.push_back(&row);
    }
    // The stable sort keeps table order among rows with equal orderNum, so the list comes out the
    // same on each call.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto* a, const auto* b) { return a->orderNum < b->orderNum; });
    return out;
}

// Same idea as the weapon draw, but judged by fragments alone: a piece qualifies while fewer than
// rewardFragmentCount are held, and rows with a count below 1 never do.
std::vector<const corvane::MateEquipmentDefine*> UIManager::GetLuckyEquipmentDrawList() {
    std::vector<const corvane::MateEquipmentDefine*> out;
    corvane::TableData* tables = Tables("GetLuckyEquipmentDrawList");
    if (!tables) return out;
    const corvane::Player& player = corvane::Player::instance();
    for (const corvane::MateEquipmentDefine& row : tables->MateEquipment)
        if (row.rewardFragmentCount >= 1 && player.GetEquipmentFragments(row.ID) < row.rewardFragmentCount)
            out.push_back(&row);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto* a, const auto* b) { return a->orderNum < b->orderNum; });
    return out;
}

// The amount is the sum of the three star rewards of the player's highest level, so it follows
// progress. Rewards of 100, 150 and 200 give 450.
float UIManager::GetLuckyDrawDollars() {
    corvane::TableData* tables = Tables("GetLuckyDrawDollars");
    if (!tables) return 0.0f;
    const int32_t level = MaxLevel();
    const corvane::LevelDefine* row = Found(tables->GetLevelByID(level), "GetLuckyDrawDollars", level);
    if (!row) return 0.0f;
    return static_cast<float>(row->coinsStar1 + row->coinsStar2 + row->coinsStar3);
}

// ---- mates ----

void UIManager::SetMateOwn(int32_t mateId) {
    corvane::Player& player = corvane::Player::instance();
    if (player.MateState(mateId) == corvane::data::MateOwn) return;
    corvane::TableData* tables = Tables("SetMateOwn");
    if (!tables) return;
    const corvane::GameMateDefine* mate = Found(tables->GetGameMateByID(mateId), "SetMateOwn", mateId);
    if (!mate) return;
    for (int32_t piece : mate->equipments) {
        const corvane::MateEquipmentDefine* row =
            Found(tables->GetMateEquipmentByID(piece), "SetMateOwn", piece);
        if (!row) continue;
        // Adds a full set for the piece whatever is already held; the stored count is what
        // GetGameMateBySkillType later compares with maxFragmentCount.
        player.AddEquipmentFragments(piece, row->maxFragmentCount);
        player.ReleaseTempFragments(piece);
    }
    // The mate becomes owned even if a piece above had no row and was skipped. It is also selected
    // at once, which is why both the unlock and the equip event follow.
    player.SetMateState(mateId, corvane::data::MateOwn);
    player.SetCurMateSelect(mateId);
    GMSExt::OnMateUnlock(mateId);
    GMSExt::OnMateEquiped(mateId);
}

const corvane::GameMateDefine* UIManager::GetGameMateBySkillType(int32_t type) {
    if (!ContrastTest::AddGameMate()) return nullptr;
    corvane::TableData* tables = Tables("GetGameMateBySkillType");
    if (!tables) return nullptr;
    const corvane::Player& player = corvane::Player::instance();
    for (const corvane::GameMateDefine& mate : tables->GameMate) {
        if (mate.mateSkillType != type) continue;
        // The piece counts decide, not the mate's own state. A piece without a row makes the mate
        // incomplete, while a mate with no pieces listed passes, because all_of is true on an
        // empty range.
        const bool complete = std::all_of(mate.equipments.begin(), mate.equipments.end(), [&](int32_t piece) {
            const corvane::MateEquipmentDefine* row =
                Found(tables->GetMateEquipmentByID(piece), "GetGameMateBySkillType", piece);
            return row && player.GetEquipmentFragments(piece) >= row->maxFragmentCount;
        });
        if (complete) return &mate;
    }
    return nullptr;
}

// ---- got items ----

void UIManager::AddGetItem(int32_t count, int32_t itemId, UIGetTips::GetItemType type) {
    if (!ContrastTest::AddGameMate()) return;
    // The queue is created just before its first item, so an engaged optional tells readers that
    // something has been queued since it was last cleared.
    if (!UIGetItems) UIGetItems.emplace();
    const bool queued = std::any_of(UIGetItems->begin(), UIGetItems->end(),
                                    [itemId](const UIGetItem& item) { return item.itemId == itemId; });
    if (!queued) UIGetItems->emplace_back(count, itemId, type);
}

// ---- guide switches ----

bool UIManager::openTargetFlash(int32_t lv) {
    return isGuideVersion && lv <= 10;
}

bool UIManager::showPrepareProgress(int32_t lv) {
    return lv <= 3 && isGuideVersion;
}

// All conditions must hold: guide edition on, level listed, level not yet passed, and level not
// recorded as guided. With the list at 1 and 4, level 4 qualifies at a highest level of 3 but no
// longer at 4.
bool UIManager::ExecuteGuideAni(int32_t lv) {
    if (!isGuideVersion) return false;
    if (std::find(guideVersionCfg.begin(), guideVersionCfg.end(), lv) == guideVersionCfg.end()) return false;
    if (MaxLevel() >= lv) return false;
    // This record is what lets a guide play once even if the player leaves before the highest
    // level has moved on.
    const auto& done = corvane::Player::instance().Info().guidelvs();
    return std::find(done.begin(), done.end(), lv) == done.end();
}

// ---- screens and timers ----

void UIManager::CancelCurrCoroutine() {
    if (cor.IsNull()) return;
    corvane::Game::CancelCall(cor);
    cor = {};
}

// One panel is made on demand and reused; if it has been destroyed, the handle yields null and the
// next call builds another. When no panel can be made the function returns before callBack is
// used, so callBack does not run.
void UIManager::OnPlayInterstitialAd(std::function<void()> callBack) {
    if (!adEnterPanel.Get()) {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::InterstitialEnterTip));
        InterstitialEnterPanel* panel = obj ? obj->GetComponent<InterstitialEnterPanel>() : nullptr;
        if (!panel) return;
        adEnterPanel = panel->GetHandleAs<InterstitialEnterPanel>();
        // A new panel starts with its node hidden; what happens to it next is left to
        // OnInterstitialEnter.
        if (km::GameObject* node = panel->node.Get()) node->SetActive(false);
        km::SceneManager::KeepAcrossLoads(obj);
    }
    adEnterPanel.Get()->OnInterstitialEnter(std::move(callBack));
}

void UIManager::CreatAdBgPanel() {
    if (!ContrastTest::persistentBanner) return;
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::AdExhibitionUI));
    AdExhibitionUI* ui = obj ? obj->GetComponent<AdExhibitionUI>() : nullptr;
    if (!ui) return;
    adExhibitionUI = ui->GetHandleAs<AdExhibitionUI>();
    ui->OnShowBanner(90.0f);
    km::SceneManager::KeepAcrossLoads(obj);
}

bool UIManager::IsOpenAdBlock() {
    return MaxLevel() > 7;
}

// Resolves in two steps, from the challenge id to its reward item and from that item to a type;
// anything but RewardNone counts as a reward.
bool UIManager::CheckReward(const corvane::ChallengeDataDefine& challenge) {
    return RewardRandomInfo::GetRewardType(RewardRandomInfo::GetRewardItemID(challenge.ID)) !=
           LotteryResults::RewardNone;
}

// ---- gift packs ----

std::string UIManager::GiftKey(int32_t pack) {
    return "REWARD_GIFT" + std::to_string(pack);
}

// True means the pack is known and lists weapons, not that something was granted: it is also
// returned when the player owned them all or no tables were loaded.
bool UIManager::OwnGiftPackWeapons(int32_t pack) {
    const auto it = giftPack.find(pack);
    if (it == giftPack.end() || it->second.empty()) return false;
    corvane::TableData* tables = Tables("OwnGiftPackWeapons");
    corvane::Player& player = corvane::Player::instance();
    for (const int32_t id : it->second) {
        // Without tables each row is null, so the loop passes over the ids and grants nothing.
        const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(id) : nullptr;
        if (row && row->isCommon > 0 && !player.IsWeaponOwn(id)) player.SetWeaponOwn(id);
    }
    return true;
}

void UIManager::TurnOffForcedAds() {
    km::Log::Info("Set NoForcedAds true");
    AdManager::SetNoForcedAds(true);
    AdManager::SetBannerVisible(false);
    AdManager::DestoryBanner();
}

// Can be run at each start with the same purchases: a stored gift key keeps its value, and weapons
// already owned are left alone.
void UIManager::CheckGiftPack(const std::vector<std::string>& skus) {
    if (skus.empty()) return;
    km::Preferences& prefs = km::Preferences::Instance();
    bool found = false;
    for (const std::string& sku : skus) {
        const int32_t pack = IAPManager::PackOf(sku);
        // PackOf answers 0 for a product that is not a gift pack; such a product alone does not
        // turn the ads off.
        if (pack == 0) continue;
        if (!prefs.HasKey(GiftKey(pack))) prefs.SetInt(GiftKey(pack), 1);
        found = true;
        // Runs even when the key was stored earlier, so a pack's weapon that is not owned yet is
        // still granted on a later start.
        OwnGiftPackWeapons(pack);
    }
    // Done once after the loop, however many packs were found.
    if (found) TurnOffForcedAds();
}

// ---- the component ----

void UIManager::Awake() {
    // The listeners capture a handle instead of `this`, so a message that arrives after the
    // component is gone finds null and does nothing.
    const km::Handle<UIManager> me = GetHandleAs<UIManager>();
    km::Messenger::MarkAsPermanent(kEnterLevel);
    listeners_.push_back(km::Messenger::AddListener<int32_t>(kEnterLevel, [me](int32_t level) {
        if (UIManager* ui = me.Get()) ui->OnEnterLevel(level);
    }));
    km::Messenger::MarkAsPermanent(kEnterLevelCS);
    listeners_.push_back(km::Messenger::AddListener<int32_t>(kEnterLevelCS, [me](int32_t level) {
        if (UIManager* ui = me.Get()) ui->OnEnterCSLevel(level);
    }));
    km::Messenger::MarkAsPermanent(kTipsOfNoAd);
    listeners_.push_back(km::Messenger::AddListener<>(kTipsOfNoAd, [me] {
        if (UIManager* ui = me.Get()) ui->TipOfNoAd();
    }));
}

// Sets only the lengths; neither countdown runs until other code raises IsAdCountDown or
// IsAdRewardCd.
void UIManager::Start() {
    InitRewardWeaponList();
    coolingTime = mFT;
    AdRewardTime = AdRewardCountDown;
}

void UIManager::Update() {
    // Both timers use the same frame time, and each has its own flag, so they can run side by side
    // or alone.
    const float dt = static_cast<float>(km::Time::DeltaTime());
    StepCountDown(IsAdCountDown, coolingTime, onCoolingToComplete, dt);
    StepCountDown(IsAdRewardCd, AdRewardTime, onAdRewardToComplete, dt);
}

void UIManager::OnDestroy() {
    for (km::ListenerHandle& h : listeners_)
        h.Cancel();
    listeners_.clear();
}

void UIManager::TipOfNoAd() {
    // The toast is made on first need and reused while it exists; a failed creation leaves an
    // empty handle, so the next message tries again.
    if (!NoEnoughCoin.Get()) {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::TipPurchase));
        NoEnoughCoin = obj ? obj->GetHandle() : km::Handle<km::GameObject>{};
    }
    if (km::GameObject* obj = NoEnoughCoin.Get())
        if (PurchaseTip* tip = obj->GetComponent<PurchaseTip>()) tip->TipsOfNoAd();
}

void UIManager::OnEnterLevel(int32_t stageId) {
    // When the guard answers true the message is dropped before any state changes, so no battle is
    // created or loaded for it.
    if (PrventMultipleCall::entry()) return;
    // The battle record is created before the field is loaded. Without a proxy only this step is
    // skipped; the sound fade, the loading and the level-start log still happen.
    if (Qel::Data::PlayerProxy* proxy =
            QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr)
        proxy->create(1, 100, 100, 100, stageId, Hand::RightHand, GameMode::Play, GameType::TargetPractice,
                      0);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
    StaticObjectManager::LoadBattleField(stageId, GameType::TargetPractice, true);
    GMSExt::LogLevelStart(stageId);
}

// Registers the component under its name and exposes NoEnoughCoin as a field. A toast assigned
// that way is used by TipOfNoAd as it is, without making a new one.
KM_COMPONENT(UIManager, "UIManager", km::Field("NoEnoughCoin", &UIManager::NoEnoughCoin));
