/*
 * Drives the weapon shop screen: it shows the selected weapon's model, stats and available action,
 * and carries that action out against the Player record. Start wires the buttons and the advert
 * helper, then opens a type tab. A tapped cell calls OnModelDisplay and then WeaponPropertiesSet,
 * which stores the mWeapon, currWeapon and price that the button handlers work from. Purchases by
 * money or by adverts end in OnPurchaseSuccess, which hides the model until OnPurchaseClose.
 * Callbacks go through a handle to the panel and do nothing once it is gone.
 */
#include "weapons/shop/WeaponShopPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "frame/core/Core.h"
#include "frame/core/CurrencyType.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/startup/MenuEntry.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "services/bridge/GMSExt.h"
#include "shooting/record/WeaponType.h"
#include "ui/UIEnum.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"
#include "weapons/WeaponShowContrl.h"
#include "weapons/backpack/PurchaseSuccess.h"
#include "weapons/shop/WeaponItemUI.h"
#include "weapons/shop/WeaponTypeManager.h"

namespace {

// Kept as plain integers because the table rows and cells store weapon type and currency that way.
constexpr int32_t kRiflt = static_cast<int32_t>(WeaponType::Riflt);
constexpr int32_t kShotgun = static_cast<int32_t>(WeaponType::Shotgun);
constexpr int32_t kAd = static_cast<int32_t>(CurrencyType::RewardAdView);

// `step` is a pointer to a member function, so one helper serves all the panel's buttons. A button
// that is not set is skipped.
template <class F>
void Bind(const km::Handle<km::Button>& button, const km::Handle<WeaponShopPanel>& me, F step) {
    if (km::Button* b = button.Get())
        b->OnClick().Add([me, step] {
            if (WeaponShopPanel* shop = me.Get()) (shop->*step)();
        });
}

// Null while the core has no DCore, so a caller must test the result; Init treats null as level 0.
Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// Caps the first number at the price: 7 views against 5 give "5/5".
std::string AdPriceText(int32_t views, int32_t price) {
    return km::Format("{0}/{1}", std::min(views, price), price);
}

}  // namespace

// ---- opening ----

void WeaponShopPanel::Start() {
    // Each step of the lookup may come back empty, in which case the canvas keeps the camera it
    // has.
    if (km::GameObject* cam = km::GameObject::Find(kCameraShop))
        if (km::Camera* camera = cam->GetComponent<km::Camera>())
            if (km::Canvas* canvas = mCanvas.Get()) canvas->worldCamera = camera->GetHandleAs<km::Camera>();
    const km::Handle<WeaponShopPanel> me = GetHandleAs<WeaponShopPanel>();

    // The helper works with the same button and spinner as the panel. A granted advert comes back
    // through OnRewardAdResult, while its tip callback shows the panel's own shortage message.
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = equip_purchase;
    ad_.spinner = rewardLoading;
    ad_.timeout = 3.0f;
    ad_.adTimeout = 3.0f;
    ad_.tag = "WEAPON";
    ad_.type = RewardedAdType::STORE;
    ad_.report = RewardedAdButton::Report::EveryResult;
    ad_.tip = RewardedAdButton::Tip::Own;
    ad_.ownTip = [me] {
        if (WeaponShopPanel* shop = me.Get()) shop->TipOfNoEnoughCoin();
    };
    ad_.onGranted = [me] {
        if (WeaponShopPanel* shop = me.Get()) shop->OnRewardAdResult(true);
    };

    Init();
    Bind(btn_Back, me, &WeaponShopPanel::OnClickBack);
    Bind(btn_Tip, me, &WeaponShopPanel::OnClickTip);
    Bind(equip_purchase, me, &WeaponShopPanel::OnClikEquipOrPurchase);
    Bind(btnAdRewardGet, me, &WeaponShopPanel::OnClickAdRewardGet);
    corvane::Player& player = corvane::Player::instance();
    SetText(diamondTxt, std::to_string(player.diamonds()));
    SetText(dollarTxt, Global::CurrencyScaleConversion(player.dollars()));
    // UIManager holds a single callback, so assigning it here replaces whatever was set before.
    UIManager::onCoolingToComplete = [me](float t) {
        if (WeaponShopPanel* shop = me.Get()) shop->OnCooling(t);
    };
    IsOpenUnlockView = false;
}

// Opens the tab of the weapon type fitted to the level that the proxy reports as maxlevel. The
// Riflt tab is the fallback when the proxy is null, the level is 0, the tables are not loaded or
// the level has no row.
void WeaponShopPanel::Init() {
    int32_t type = kRiflt;
    const Qel::Data::PlayerProxy* proxy = Proxy();
    const int32_t best = proxy ? proxy->maxlevel() : 0;
    if (best != 0)
        if (corvane::TableData* tables = DataManager::Instance().csvData.get())
            if (const corvane::LevelDefine* row = tables->GetLevelByID(best)) type = row->fittedWeapon;
    weaponType = type;
    if (WeaponTypeManager* tabs = typeManager.Get()) tabs->WeaponShopInit(type);
}

// OnEnable and OnDisable mirror each other: the flag follows the panel's active state and each
// open message is matched by a close one. Change them together.
void WeaponShopPanel::OnEnable() {
    UIManager::isEnterShop = true;
    km::Messenger::Broadcast(kUiOpen, UIEnum(UIEnum::Store));
}

void WeaponShopPanel::OnDisable() {
    UIManager::isEnterShop = false;
    km::Messenger::Broadcast(kUiClose, UIEnum(UIEnum::Store));
}

void WeaponShopPanel::OnDestroy() {
    // The callback lives in a static member and would outlast the panel if it were not cleared
    // here.
    UIManager::onCoolingToComplete = nullptr;
    unlockDelay_.Kill();
}

// ---- selection ----

int32_t WeaponShopPanel::State() const {
    // Reads the record afresh, so a weapon bought a moment ago already answers Own.
    return WeaponItemUI::StateOf(SelectedId());
}

void WeaponShopPanel::DestroyModel() {
    if (km::GameObject* model = currDispaly.Get()) km::GameObject::Destroy(model);
    // Cleared even when the model is already gone, so that OnModelDisplay next treats the stage as
    // empty.
    currDispaly = {};
}

// The id travels as text because it is also the tail of the model's template path. It is parsed
// back to find the row, and text that is not a number parses as 0.
void WeaponShopPanel::OnModelDisplay(const std::string& weaponId) {
    if (currDispaly.Get()) {
        DestroyModel();
    } else if (km::Image* image = bg.Get()) {
        // The background turns white only when there is no model to replace, such as on the first
        // display.
        image->color = glm::vec4(1.0f);
    }
    CreatModle(weaponId);
    if (const corvane::WeaponDefine* row = WeaponRules::Row(std::atoi(weaponId.c_str()))) SetActionArea(*row);
}

void WeaponShopPanel::CreatModle(const std::string& weaponId) {
    km::GameObject* model = UnPackTemplates::Instantiate(kModelPath + weaponId);
    // A failed instantiation leaves currDispaly empty; OnModelDisplay still goes on to fill the
    // stats and the action area.
    if (!model) return;
    currDispaly = model->GetHandle();
    // While the gain screen is open a new model starts hidden, and OnPurchaseClose shows it.
    if (IsOpenUnlockView) model->SetActive(false);
}

// Puts the animated objects back to the clip's first frame. The order matters: the time is set to
// 0, Sample applies that pose, and only then is the state disabled.
void WeaponShopPanel::ResetAni(km::ClipPlayer& player, const std::string& clip) {
    player.Play(clip);
    if (km::AnimationState* state = player.GetState(clip)) {
        state->SetTime(0.0);
        player.Sample();
        state->SetEnabled(false);
    }
}

// Lights the first `value` images of a bar. With 5 active images and a value of 3, the first three
// are enabled and the last two disabled; 0 or less turns them all off, and a value above the count
// turns them all on.
void WeaponShopPanel::SetBar(const km::Handle<km::GameObject>& bar, int32_t value) {
    km::GameObject* root = bar.Get();
    if (!root) return;
    std::vector<km::Image*> images;
    root->GetComponentsInChildren(images, true);
    int32_t shown = 0;
    for (km::Image* image : images) {
        // Inactive objects take no place in the count. Only the image component is switched below,
        // never its object, so the count comes out the same on the next call.
        if (!image->GetGameObject()->IsActiveSelf()) continue;
        image->SetEnabled(shown < value);
        ++shown;
    }
}

// Shotguns take their figures from the same columns under other labels: displayScopeFOV feeds the
// attack range and displayBulletSpeed the cartridge capacity. A row of another type changes only
// the unlock text.
void WeaponShopPanel::ShowStats(const corvane::WeaponDefine& row) {
    SetText(unlockCondition, row.id == 16 ? "    LV 25" : "    LV " + std::to_string(row.unlockLevel));
    if (row.weaponType == kRiflt) {
        SetBar(prepareSpeedTrans, WeaponRules::PrepareSpeedBar(row.displayPrepareSpeed));
        SetBar(bulletSpeedTrans, WeaponRules::BulletSpeedBar(row.displayBulletSpeed));
        SetBar(magnificationTrans, WeaponRules::ScopeBar(row.displayScopeFOV));
        SetText(prepareSpeedRatioText, WeaponRules::PrepareSpeedText(row.displayPrepareSpeed));
        SetText(bulletSpeedRatioText, WeaponRules::BulletSpeedText(row.displayBulletSpeed));
        SetText(magnificationRatioText, WeaponRules::PercentText(row.displayScopeFOV));
    } else if (row.weaponType == kShotgun) {
        SetBar(attackRangeTrans, WeaponRules::ShotgunBar(row.displayScopeFOV));
        SetBar(cartridgeCapacityTrans, WeaponRules::ShotgunBar(row.displayBulletSpeed));
        SetText(attackRangeTxt, WeaponRules::PercentText(row.displayScopeFOV));
        SetText(cartridgeCapacityTxt, std::to_string(row.displayBulletSpeed));
    }
}

// Clears the whole action area and then turns on the parts for this row's standing. It works from
// its argument and not from currWeapon, because on a tap it runs before WeaponPropertiesSet has
// stored the new selection.
void WeaponShopPanel::SetActionArea(const corvane::WeaponDefine& row) {
    // A clip still playing for the previous weapon is rewound before it stops, so that its
    // half-finished pose does not stay on screen.
    if (km::ClipPlayer* anim = animation.Get(); anim && anim->IsPlaying(kUnlockClip)) {
        ResetAni(*anim, kUnlockClip);
        anim->Stop();
    }
    // A buy area still pending from an earlier weapon's unlock clip would show over this one.
    unlockDelay_.Kill();
    SetActive(rewardLoading, false);
    ShowStats(row);
    for (const auto* h : {&equipImage, &equipedImage, &goPurchase, &StayTunedFor, &unlocking, &adCountDown})
        SetActive(*h, false);
    SetAdBtnActive(false);
    SetActive(unlockPoint, true);

    corvane::Player& player = corvane::Player::instance();
    if (player.IsWeaponInUse(row.id)) {
        SetActive(equipedImage, true);
        return;
    }
    const int32_t s = WeaponItemUI::StateOf(row.id);
    const bool adCooling = UIManager::IsAdCountDown && row.currentcyType == kAd;
    km::Preferences& prefs = km::Preferences::Instance();
    // An ad-reward weapon is tested ahead of the stock states, so until it is owned it gets the
    // advert button and not the buy area.
    if (UIManager::IsAdRewardWeapon(row.id) || s == corvane::data::Own) {
        if (s == corvane::data::Own)
            SetActive(equipImage, true);
        else
            SetAdBtnActive(true);
    } else if (s == corvane::data::InStock && prefs.HasKey(row.name) && prefs.GetInt(row.name) == -1) {
        // A preference of -1 marks an unlock whose clip has not been played. Writing 1 below makes
        // this happen once; the next selection takes the plain InStock branch.
        SetActive(unlocking, true);
        float length = 0.0f;
        if (km::ClipPlayer* anim = animation.Get()) {
            anim->Play(kUnlockClip);
            length = anim->GetStateLength(kUnlockClip);
        }
        prefs.SetInt(row.name, 1);
        const bool adPriced = row.currentcyType == kAd;
        const km::Handle<km::GameObject> buy = goPurchase;
        const km::Handle<km::GameObject> cooling = adCountDown;
        // The buy area waits for the clip to end. The length is divided by the speed-up, so a 2
        // second clip at twice the speed would wait 1 second; without an animation the length
        // stays 0.
        unlockDelay_ =
            km::Tweens::DelayedCall(GetGameObject(), length / kClipSpeedUp, [buy, cooling, adPriced] {
                SetActive(buy, true);
                // The countdown flag is read when the delay ends and not when it starts, as the
                // cool-down may have finished in between.
                if (UIManager::IsAdCountDown && adPriced) SetActive(cooling, true);
            });
    } else if (s == corvane::data::InStock) {
        SetActive(goPurchase, true);
        if (adCooling) SetActive(adCountDown, true);
    } else if (s == corvane::data::Inactive) {
        // The bound is inclusive: level 400 shows StayTunedFor and 399 shows the unlocking sign.
        SetActive(row.unlockLevel >= 400 ? StayTunedFor : unlocking, true);
    }
}

// Makes `cell` the selection. The cell must already be drawn, since its badge and currency sprites
// are copied into the panel.
void WeaponShopPanel::WeaponPropertiesSet(WeaponItemUI& cell, const corvane::WeaponDefine& row) {
    if (km::Image* c = cell.choice.Get()) c->GetGameObject()->SetActive(true);
    if (km::Image* badge = level.Get())
        if (const km::Image* src = cell.weaponLevel.Get()) {
            badge->SetSprite(src->GetSprite());
            badge->SetNativeSize();
        }
    // mWeapon still names the old cell here, so its highlight has to go before the assignment
    // below. Choosing the same cell again must not switch off the highlight just turned on.
    if (WeaponItemUI* previous = mWeapon.Get(); previous && previous != &cell)
        if (km::Image* c = previous->choice.Get()) c->GetGameObject()->SetActive(false);
    mWeapon = cell.GetHandleAs<WeaponItemUI>();
    currWeapon = row;
    SetText(currChioseWeapon, row.name);
    // OnClickPurchase charges this stored price, so it has to change together with currWeapon.
    price = row.price;
    SetText(purchaseTxt, row.currentcyType == kAd
                             ? AdPriceText(corvane::Player::instance().rewardAdViews(), price)
                             : std::to_string(price));
    if (km::Image* icon = imgCurrency.Get())
        if (const km::Image* src = cell.currencyKind.Get()) {
            icon->SetSprite(src->GetSprite());
            icon->SetNativeSize();
        }
}

void WeaponShopPanel::SetAdBtnActive(bool active) {
    if (km::Button* b = btnAdRewardGet.Get()) b->GetGameObject()->SetActive(active);
}

// ---- the action button ----

void WeaponShopPanel::MarkEquipped() {
    SetActive(equipImage, false);
    SetActive(equipedImage, true);
    SetActive(goPurchase, false);
    // The entry is put there by the cell in use when it is filled; without one there is no old
    // mark to clear. The new cell's own mark is drawn by ResetCurretInfo, which both callers run
    // on the selected cell afterwards.
    const auto it = currEquiped.find(weaponType);
    if (it == currEquiped.end()) return;
    if (WeaponItemUI* previous = it->second.Get()) SetActive(previous->equip, false);
    it->second = mWeapon;
}

// Acts on the standing at the moment of the tap: an owned weapon is equipped, an unowned ad-reward
// weapon gets its advert button, and a weapon in stock is bought.
void WeaponShopPanel::OnClikEquipOrPurchase() {
    if (!currWeapon) return;
    const corvane::WeaponDefine row = *currWeapon;
    const int32_t s = State();
    corvane::Player& player = corvane::Player::instance();
    const km::Handle<WeaponShopPanel> me = GetHandleAs<WeaponShopPanel>();
    if (UIManager::IsAdRewardWeapon(row.id) || s == corvane::data::Own) {
        if (s == corvane::data::Own && !player.IsWeaponInUse(row.id)) {
            WeaponRules::Equip(row.id);
            MarkEquipped();
        } else if (s != corvane::data::Own) {
            SetAdBtnActive(true);
        }
    } else if (s == corvane::data::InStock && row.isCommon > 0) {
        // Only rows with isCommon above 0 can be bought here; rows with 0 are the ones
        // GetSkinWeaponByOriginalId looks for.
        OnClickPurchase(row.currentcyType);
    }
    // The steps above open other screens, so the panel is checked again before its members are
    // used.
    if (!me.Get()) return;
    // Comes last so that the cell is redrawn from the state just written.
    if (WeaponItemUI* cell = mWeapon.Get()) cell->ResetCurretInfo();
}

// Charges the selected weapon to the balance of the given currency. With 500 held and a price of
// 300 it writes 200, grants the weapon and shows the new balance; a balance equal to the price is
// enough and leaves 0. A currency without a case here does nothing.
void WeaponShopPanel::OnClickPurchase(int32_t currency) {
    if (!currWeapon) return;
    const corvane::WeaponDefine row = *currWeapon;
    corvane::Player& player = corvane::Player::instance();
    int32_t held = 0;
    km::Handle<km::Text> text;
    switch (static_cast<CurrencyType>(currency)) {
        case CurrencyType::Dollar:
            held = player.dollars();
            text = dollarTxt;
            break;
        case CurrencyType::Diamond:
            held = player.diamonds();
            text = diamondTxt;
            break;
        case CurrencyType::RewardAdView:
            // Adverts are paid in views, which are counted when the advert answers, so the balance
            // test below is skipped.
            PlayRewardAd();
            return;
        default:
            return;
    }
    if (held < price) {
        TipOfNoEnoughCoin();
        return;
    }
    // The money first, then the weapon: an interruption between the two writes never leaves a
    // weapon that was not paid for.
    if (currency == static_cast<int32_t>(CurrencyType::Dollar))
        player.SetDollars(held - price);
    else
        player.SetDiamonds(held - price);
    player.SetWeaponOwn(row.id);
    SetText(text, Global::CurrencyScaleConversion(held - price));
    OnPurchaseSuccess(row);
    // The weapon is not selected again after a purchase, so SetActionArea does not run and the
    // action area is switched by hand.
    SetActive(goPurchase, false);
    SetActive(equipImage, true);
}

void WeaponShopPanel::TipOfNoEnoughCoin() {
    const int32_t currency =
        currWeapon ? currWeapon->currentcyType : static_cast<int32_t>(CurrencyType::Dollar);
    WeaponRules::ShowShortageTip(NoEnoughCoin, static_cast<CurrencyType>(currency));
}

void WeaponShopPanel::OnPurchaseSuccess(const corvane::WeaponDefine& row) {
    // Raised before the screen opens, so that a model created in the meantime starts hidden.
    IsOpenUnlockView = true;
    const km::Handle<WeaponShopPanel> me = GetHandleAs<WeaponShopPanel>();
    PurchaseSuccess* screen = WeaponRules::OpenGainScreen(row, WeaponUnlockType::Normal, [me] {
        if (WeaponShopPanel* shop = me.Get()) shop->OnPurchaseClose();
    });
    // The screen can be null, so its links to the panel are set only when it was opened.
    if (screen) {
        purchaseSuss = screen->GetHandleAs<PurchaseSuccess>();
        screen->shopPanel = me;
    }
    SetActive(currDispaly, false);
    GMSExt::LogWeaponPurchase(row.id);
}

void WeaponShopPanel::OnPurchaseClose() {
    IsOpenUnlockView = false;
    SetActive(currDispaly, true);
}

// ---- the advert road ----

void WeaponShopPanel::PlayRewardAd() {
    // A press is ignored while the spinner shows, and this happens before adRow_ can be replaced.
    if (IsShown(rewardLoading) || !currWeapon) return;
    // The advert pays for the weapon it was asked for, whatever is selected when it answers.
    adRow_ = *currWeapon;
    ad_.Press();
}

// Adds one view and settles the weapon in adRow_. At a price of 5, a total going from 4 to 5 makes
// the weapon owned at once, while 2 to 3 shows "3/5" and the countdown.
void WeaponShopPanel::OnRewardAdResult(bool success) {
    if (!success) {
        TipOfNoEnoughCoin();
        return;
    }
    if (!adRow_) return;
    const corvane::WeaponDefine row = *adRow_;
    // Another weapon may have been chosen while the advert played. Ownership goes to the requested
    // weapon either way, but the panel's price and buttons change only if it is still selected.
    const bool selected = SelectedId() == row.id;
    corvane::Player& player = corvane::Player::instance();
    const int32_t views = player.rewardAdViews() + 1;
    player.SetRewardAdViews(views);
    if (selected) SetText(purchaseTxt, km::Format("{0}/{1}", views, row.price));
    // Must be set before the loop below, because OnADCooling returns at once while the flag is
    // off.
    UIManager::IsAdCountDown = true;
    if (views >= row.price) {
        player.SetWeaponOwn(row.id);
        OnPurchaseSuccess(row);
        if (selected) {
            SetActive(goPurchase, false);
            SetActive(equipImage, true);
        }
    } else if (selected) {
        SetActive(adCountDown, true);
    }
    WeaponTypeManager* tabs = typeManager.Get();
    if (!tabs) return;
    // The view total is shared, so each ad-priced cell in the tab needs new text and a fresh mask,
    // not just the weapon concerned. Ad-reward weapons are passed over.
    for (const auto& [id, handle] : tabs->itemDic) {
        WeaponItemUI* cell = handle.Get();
        if (!cell || cell->currencyType != kAd || UIManager::IsAdRewardWeapon(id)) continue;
        cell->ResetCurretInfo();
        cell->OnADCooling();
    }
}

// Splits the remaining time into seconds and hundredths: 3.25 becomes 3 and 25 and reads "03:25".
// At zero or below the countdown is hidden.
void WeaponShopPanel::OnCooling(float secondsLeft) {
    if (secondsLeft > 0.0f) {
        const int whole = static_cast<int>(secondsLeft);
        const int hundredths = static_cast<int>((secondsLeft - static_cast<float>(whole)) * 100.0f);
        SetText(coolingTimeTxt, km::Format("{0:D2}:{1:D2}", whole, hundredths));
    } else {
        SetActive(adCountDown, false);
    }
}

// ---- leaving ----

void WeaponShopPanel::OnClickAdRewardGet() {
    // Read first, since the selection belongs to the panel destroyed below. After that, only this
    // local and static calls are used.
    const int32_t weapon = SelectedId();
    Global::currLevel(0);
    DestroyModel();
    km::GameObject::Destroy(GetGameObject());
    km::Log::Debug("进入广告奖励");
    UIManager::CancelCurrCoroutine();
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::AdRewardPanel));
    // If the template cannot be made or has no AdRewardPanel, the pointer is null and OnShow is
    // skipped.
    if (AdRewardPanel* panel = obj ? obj->GetComponent<AdRewardPanel>() : nullptr) panel->OnShow(weapon);
    UIManager::HandleTempCurrency();
}

void WeaponShopPanel::OnClickBack() {
    Game::OpenMenuRoot();
    // The model is instantiated separately from the panel, so it is destroyed by its own call.
    DestroyModel();
    km::GameObject::Destroy(GetGameObject());
}

// Flips the tip according to whether it is showing now; a missing tip counts as hidden. The
// button's second child follows the same state, and the count test keeps index 1 in range.
void WeaponShopPanel::OnClickTip() {
    km::GameObject* t = tip.Get();
    const bool show = !(t && t->IsActiveSelf());
    if (t) t->SetActive(show);
    if (km::Button* b = btn_Tip.Get()) {
        km::Transform& bt = b->GetTransform();
        if (bt.GetChildCount() > 1) bt.GetChild(1)->GetGameObject()->SetActive(show);
    }
}

// ---- operations nothing calls ----

void WeaponShopPanel::OnEquipOrPurchase() {
    // Unlike OnClikEquipOrPurchase, this handles equipping only: a weapon in stock is not bought
    // here, and an Inactive one just logs an error.
    if (!currWeapon) return;
    const int32_t s = State();
    if (s == corvane::data::Own && !corvane::Player::instance().IsWeaponInUse(currWeapon->id)) {
        WeaponRules::Equip(currWeapon->id);
        MarkEquipped();
    } else if (s == corvane::data::Inactive) {
        km::Log::Error(">>>>>>>>>>未解锁");
    }
    if (WeaponItemUI* cell = mWeapon.Get()) cell->ResetCurretInfo();
}

void WeaponShopPanel::SetBgColor() {
    static const glm::vec4 kColours[] = {
        {255, 210, 251, 255}, {165, 167, 255, 255}, {250, 207, 162, 255}, {161, 209, 209, 255}};
    // Starting from the current index makes the loop draw at least once, and it draws again until
    // the colour differs from the one in use.
    int32_t index = currBgColor;
    while (index == currBgColor)
        index = km::Random::Global().Range(1, 5);
    currBgColor = index;
    // The index counts from 1, so it must stay within 1 to 4 for this table. Dividing by 255 turns
    // the byte values into the 0 to 1 range, for example 255 into 1.0.
    if (km::Image* image = bg.Get()) image->color = kColours[index - 1] / 255.0f;
}

// The first row with this originalId and isCommon 0 wins. The pointer leads into the loaded table,
// so it is valid only as long as that table is.
const corvane::WeaponDefine* WeaponShopPanel::GetSkinWeaponByOriginalId(int32_t originalId) {
    const corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return nullptr;
    for (const corvane::WeaponDefine& row : tables->Weapon)
        if (row.originalId == originalId && row.isCommon == 0) return &row;
    return nullptr;
}

int32_t WeaponShopPanel::GetSkinID(int32_t originalId) {
    const corvane::WeaponDefine* row = GetSkinWeaponByOriginalId(originalId);
    // -1 stands for no such row, which covers tables that are not loaded.
    return row ? row->id : -1;
}

// Lists the members that are exposed by name. Running state such as mWeapon, currWeapon and
// currEquiped is left out because code fills it.
KM_COMPONENT(WeaponShopPanel, "WeaponShopPanel", km::Field("btn_Back", &WeaponShopPanel::btn_Back),
             km::Field("btn_Tip", &WeaponShopPanel::btn_Tip),
             km::Field("equip_purchase", &WeaponShopPanel::equip_purchase),
             km::Field("btnAdRewardGet", &WeaponShopPanel::btnAdRewardGet),
             km::Field("tip", &WeaponShopPanel::tip), km::Field("goPurchase", &WeaponShopPanel::goPurchase),
             km::Field("equipImage", &WeaponShopPanel::equipImage),
             km::Field("equipedImage", &WeaponShopPanel::equipedImage),
             km::Field("unlocking", &WeaponShopPanel::unlocking),
             km::Field("StayTunedFor", &WeaponShopPanel::StayTunedFor),
             km::Field("adCountDown", &WeaponShopPanel::adCountDown),
             km::Field("coolingTimeTxt", &WeaponShopPanel::coolingTimeTxt),
             km::Field("unlockPoint", &WeaponShopPanel::unlockPoint),
             km::Field("rewardLoading", &WeaponShopPanel::rewardLoading),
             km::Field("purchaseTxt", &WeaponShopPanel::purchaseTxt),
             km::Field("imgCurrency", &WeaponShopPanel::imgCurrency),
             km::Field("currChioseWeapon", &WeaponShopPanel::currChioseWeapon),
             km::Field("level", &WeaponShopPanel::level),
             km::Field("unlockCondition", &WeaponShopPanel::unlockCondition),
             km::Field("prepareSpeedTrans", &WeaponShopPanel::prepareSpeedTrans),
             km::Field("bulletSpeedTrans", &WeaponShopPanel::bulletSpeedTrans),
             km::Field("magnificationTrans", &WeaponShopPanel::magnificationTrans),
             km::Field("attackRangeTrans", &WeaponShopPanel::attackRangeTrans),
             km::Field("cartridgeCapacityTrans", &WeaponShopPanel::cartridgeCapacityTrans),
             km::Field("prepareSpeedRatioText", &WeaponShopPanel::prepareSpeedRatioText),
             km::Field("bulletSpeedRatioText", &WeaponShopPanel::bulletSpeedRatioText),
             km::Field("magnificationRatioText", &WeaponShopPanel::magnificationRatioText),
             km::Field("attackRangeTxt", &WeaponShopPanel::attackRangeTxt),
             km::Field("cartridgeCapacityTxt", &WeaponShopPanel::cartridgeCapacityTxt),
             km::Field("bg", &WeaponShopPanel::bg), km::Field("dollarTxt", &WeaponShopPanel::dollarTxt),
             km::Field("diamondTxt", &WeaponShopPanel::diamondTxt),
             km::Field("mCanvas", &WeaponShopPanel::mCanvas),
             km::Field("animation", &WeaponShopPanel::animation),
             km::Field("typeManager", &WeaponShopPanel::typeManager));
