#pragma once
// UIManager: the meta-UI state that the menu, battle, settlement, shop, reward and ad screens
// share: the two five-second ad countdowns, the temporary currency of the settlement screens,
// the level-reward, gift-pack and ad-reward weapon lists, the lucky-draw candidates, the queue
// of obtained items, the guide's edition switches and a few cross-screen flags. It is not a
// panel stack: screens open and destroy themselves.
//
// Almost everything is class-wide state, read and written by name, made on first use and kept
// for the process (reset with the game's state between tests); it works without a component.
// Exactly one UIManager component lives, on the start-up object "Global" of the first scene
// (kept across loads). When it is created it registers the permanent listeners of
// "ENTER_LEVEL", "ENTER_LEVEL_CS" and "TIPS_OF_NOAD"; when it starts it fills the level-reward
// weapons and arms both countdown lengths; every frame it advances the countdowns; destroyed,
// it removes its listeners. Main thread only.
//
// Lookups that find no row or no player weapon entry (Level, GameMate, MateEquipment, a weapon
// the player record does not list) write one log line and give the neutral answer: 0 dollars,
// no mate, an empty list, false.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/TableDefines.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "ui/UIGetItem.h"

class AdExhibitionUI;
class InterstitialEnterPanel;
class UITips;

class UIManager : public km::Component {
public:
    static constexpr const char* kArmedWeaponKey = "ARMED_WEAPON";
    static constexpr const char* kTempCoinsKey = "TEMP_COINS";
    static constexpr const char* kTempDiamondsKey = "TEMP_DIAMONDS";
    static constexpr const char* kCurrDateTimeKey = "CURRDATATIME";

    static constexpr float AdRewardCountDown = 5.0f;
    static constexpr float mFT = 5.0f;
    static constexpr int32_t defaultRifltId = 81;
    static constexpr int32_t defaultShotGunId = 61;
    static constexpr int32_t minLevelFlag = 4;
    static constexpr int32_t machineGunId = 1000;

    // ---- class-wide state ----
    static bool& IsAdRewardCd;
    static int32_t& AdRewardCD;  // 43200
    static float& AdRewardTime;  // 0; 5 once the component started
    static float& coolingTime;   // 0; 5 once the component started
    static bool& IsAdCountDown;
    static std::function<void(float)>& onCoolingToComplete;
    static std::function<void(float)>& onAdRewardToComplete;
    static km::Handle<InterstitialEnterPanel>& adEnterPanel;
    static int32_t& boxRewardAdOpenLV;  // 13
    static bool& isHorizontalVersion;
    static km::Handle<UITips>& uiTips;  // nothing assigns it
    static bool& isNewCrownSettle;
    static bool& isGuideVersion;
    static km::Handle<AdExhibitionUI>& adExhibitionUI;
    // The tab-bar button to reopen (BtnMate 0, BtnWeapon 1, BtnTargetPractice 2, BtnTalent 3,
    // BtnLeaderboard 4, Max 5 = none).
    static int32_t& preBtnType;
    static std::vector<int32_t>& guideVersionCfg;  // [1, 4]
    // Obtained items by id, in the order queued; none until the first is queued.
    static std::optional<std::vector<UIGetItem>>& UIGetItems;
    static std::vector<int32_t>& pack_1;
    static std::vector<int32_t>& pack_2;
    static std::vector<int32_t>& pack_3;
    static std::map<int32_t, std::vector<int32_t>>& giftPack;
    static bool& upgradeAdEnable;  // true
    static bool& isEnterShop;
    static std::vector<int32_t>& shownWeapons;
    // The pending follow-up of a settlement screen.
    static km::RoutineHandle& cor;
    // Ad-reward weapon id to the rewarded ads that unlock it, in order: 94, then 70.
    static std::vector<std::pair<int32_t, int32_t>>& RewardWeaponDic;
    static int32_t& AdRewardDollars;  // 500

    // The level-reward weapons, one per ten levels: empty until a component starts, then the
    // game's 24 reward weapons.
    static std::vector<int32_t>& rewardWeaponList();
    static void InitRewardWeaponList();

    // ---- preference-backed values (a read creates a missing integer key with 0) ----
    static int32_t CurrUseWeapon();
    static void CurrUseWeapon(int32_t value);
    static int32_t TempCoins();
    static void TempCoins(int32_t value);
    static int32_t TempDiamonds();
    static void TempDiamonds(int32_t value);
    static bool HasTempCurrency();
    static void OnClearCurrency();
    // When temporary currency is held: adds the coins to the player's dollars and the diamonds
    // to the diamonds (saturating at the 32-bit limit), then clears both; otherwise nothing.
    static void HandleTempCurrency();
    // Today's date text, stored under "CURRDATATIME" (replaced when the day changed); it is the
    // key of the per-day counter.
    static std::string CurrDateTime();
    static int32_t RewardExhibitionCount();
    static void RewardExhibitionCount(int32_t value);
    static float CoolingTime() { return coolingTime; }

    // ---- ad-reward weapons ----
    static std::vector<int32_t> GetAdRewardWeaponList();
    static int32_t GetAdRewardUnlockCount(int32_t weaponId);
    static bool IsOpenAdRewardFun();
    static bool IsAdRewardWeapon(int32_t weaponId);
    static bool IsNewSettleWeapon(int32_t weaponId);

    // ---- lucky draws ----
    static std::vector<const corvane::WeaponDefine*> GetLuckyDrawList();
    static std::vector<const corvane::MateEquipmentDefine*> GetLuckyEquipmentDrawList();
    static float GetLuckyDrawDollars();

    // ---- mates ----
    static void SetMateOwn(int32_t mateId);
    // The GameMate row of the first mate in table order whose mateSkillType is `type` and whose
    // every equipment piece is complete in the player record; none when the A/B switch
    // AddGameMate is off.
    static const corvane::GameMateDefine* GetGameMateBySkillType(int32_t type);

    // ---- got items ----
    // Queues the item unless its id is already queued (the first count stays); nothing with the
    // mate switch off.
    static void AddGetItem(int32_t count, int32_t itemId, UIGetTips::GetItemType type);

    // ---- guide switches (false: the guide edition is off) ----
    static bool openTargetFlash(int32_t lv);
    static bool showPrepareProgress(int32_t lv);
    static bool ExecuteGuideAni(int32_t lv);

    // ---- screens and timers ----
    static void CancelCurrCoroutine();
    static void OnPlayInterstitialAd(std::function<void()> callBack);
    static void CreatAdBgPanel();
    static bool IsOpenAdBlock();
    static bool CheckReward(const corvane::ChallengeDataDefine& challenge);

    // ---- gift packs ----
    // The start-up result handler of the store layer (purchased product ids): for each pack id
    // (others are skipped) "REWARD_GIFT<n>" = 1 unless stored, and the pack's common weapons
    // (isCommon > 0) not yet owned become owned; when a pack was among them, TurnOffForcedAds.
    static void CheckGiftPack(const std::vector<std::string>& skus);
    static std::string GiftKey(int32_t pack);  // "REWARD_GIFT<n>"
    // Owns the pack's common weapons not owned yet; false (nothing done) for a pack without
    // weapons.
    static bool OwnGiftPackWeapons(int32_t pack);
    // "Set NoForcedAds true", NO_FORCED_ADS on, the banner hidden and destroyed.
    static void TurnOffForcedAds();

    // ---- the component ----
    km::Handle<km::GameObject> NoEnoughCoin;  // the no-ad toast

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void TipOfNoAd();
    void OnEnterLevel(int32_t stageId);
    void OnEnterCSLevel(int32_t) {}

private:
    std::vector<km::ListenerHandle> listeners_;
};
