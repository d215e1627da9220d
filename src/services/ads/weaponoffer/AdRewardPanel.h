#pragma once
// AdRewardPanel: the watch-ads-for-a-weapon screen ("UnPack/AdRewardPanel"). The ad-reward
// weapons not owned yet (UIManager::GetAdRewardWeaponList) turn on a 3D carousel
// ("UnPack/ItemDisplayedContent", ScrollView3DUtil, models "Weapon/WeaponPrefabUnlock/<id>",
// 100 units apart, made 2.5 units above the panel). Every watched ad adds one view
// ("AD_REWARD_COUNT") towards the weapon being earned (curAdWeaponId: "AD_REWARD_WEAPON", 0 =
// the list's first) and pays UIManager::AdRewardDollars. At that weapon's own number of views
// it is owned (whatever page is shown), the gain screen shows it, "AD_REWARD_TIME" stores now
// and a 12-hour cool-down starts; between two views runs the UI manager's 5-second gap. A page
// that shows another weapon shows the lock and 0 views, with the ad button off.
//
// The ad flow is RewardedAdButton's: 3 s time-out, the panel's own "UnPack/TipPurchase" told the
// row's currency on failure, GMSExt::LogRewardedAd("WEAPON", AD_2_WEAPON) after every result,
// GMSExt::LogAd2Weapon(weapon, views, needed) at the press.
//
// Cool-down text "hh:mm:ss" (whole hours modulo 60), counted down by a one-second game-time
// routine; gap text "ss:hh" (seconds, hundredths). Back clears the gap display, destroys the
// models, the carousel and the panel; while the menu scene "Game" is active it then builds the
// menu root (Game::OpenMenuRoot), since every opener there destroyed it. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "data/TableData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/RewardedAdButton.h"

class ScrollView3DUtil;
class AdRewardPanelGainWeapon;

class AdRewardPanel : public km::Component {
public:
    static constexpr const char* kCarousel = "UnPack/ItemDisplayedContent";
    static constexpr const char* kModelPath = "Weapon/WeaponPrefabUnlock/";
    static constexpr float kItemWidth = 100.0f;
    static constexpr float kTimeout = 3.0f;
    static constexpr int32_t kCompleteWeapon = 94;
    static constexpr int32_t kUnknownWeapon = 31;

    // ---- widgets
    km::Handle<km::Button> btnAd;
    km::Handle<km::Button> btnLoading;
    km::Handle<km::Button> btnBack;
    km::Handle<km::Button> btnTip;
    km::Handle<km::Button> btn_close;  // on the gain screen: shows the carousel again
    km::Handle<km::Button> btnLeft;
    km::Handle<km::Button> btnRight;
    km::Handle<km::GameObject> btnLock;
    km::Handle<km::GameObject> btnCountDown;  // the cool-down face
    km::Handle<km::Text> countDownText;
    km::Handle<km::GameObject> btnAdCd;  // the gap face
    km::Handle<km::Text> adCdText;
    km::Handle<km::Text> dollarText;
    km::Handle<km::Text> weaponName;
    km::Handle<km::Image> weaponLevel;
    km::Handle<km::Text> progressText;
    km::Handle<km::GameObject> progressBar;
    km::Handle<km::GameObject> progressNodes;
    km::Handle<km::GameObject> tipBox;
    km::Handle<km::GameObject> tipPageRifle;
    km::Handle<km::GameObject> tipPageShotgun;
    km::Handle<km::Text> prepareText;
    km::Handle<km::Text> bulletSpeedText;
    km::Handle<km::Text> magnifyText;
    km::Handle<km::Text> capacityText;
    km::Handle<km::Text> rangeText;
    km::Handle<km::Text> titleText;
    km::Handle<km::Text> subTitleText;
    km::Handle<km::GameObject> flyDollarRoot;
    km::Handle<km::GameObject> flyStart;
    km::Handle<km::GameObject> flyEnd;
    km::Handle<km::Image> weaponUI;
    km::Handle<AdRewardPanelGainWeapon> gainWeapon;

    // ---- state
    std::vector<int32_t> RewardList;
    std::map<int32_t, km::Handle<km::GameObject>> DicWeaponModel;
    km::Handle<km::GameObject> Scrol3DContainer;
    km::Handle<ScrollView3DUtil> ScrollViewUtil;
    int32_t PrevWeaponIndex = 0;
    int32_t curWeaponId = 0;
    int32_t curAdWeaponId = 0;
    int32_t curAdRewardCount = 0;
    float sumAdRewardCount = 0.0f;
    const corvane::WeaponDefine* CurrWeaponItem = nullptr;
    bool IsOpenUnlockView = false;
    bool IsFunComplete = false;
    float totalTime = 0.0f;
    bool IsCountDown = false;
    km::Handle<km::GameObject> NoEnoughCoin;

    // The weapon it was opened on: -1 for the first of its list, 0 before OnShow.
    int32_t weaponId = 0;

    void OnShow(int32_t weapon);
    void OnPlayAd();
    void OnClickBack();
    void OnClickTip();
    void OnCloseGain();

    // "hh:mm:ss" of a cool-down (whole hours modulo 60).
    static std::string CoolDownText(float seconds);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PickEarning();
    void CoolDown();
    void BuildCarousel();
    void OnPageChange(int index);
    void ShowViews(int32_t views, float needed);
    void RefreshWeaponInfo();
    void FillTip();
    void ShowTime();
    void ShowGap(float time);
    void OnAdSuccess();
    void ShowCarousel(bool show);
    bool Loading() const;
    km::Routine Ticker();

    RewardedAdButton ad_;
    km::RoutineHandle ticker_;
    km::TweenHandle bar_;
};
