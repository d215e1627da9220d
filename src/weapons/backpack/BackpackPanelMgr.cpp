#include "weapons/backpack/BackpackPanelMgr.h"

#include <memory>

#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/startup/MenuEntry.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "services/bridge/GMSExt.h"
#include "shooting/record/WeaponType.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"
#include "weapons/WeaponShowContrl.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace {

constexpr int32_t kRiflt = static_cast<int32_t>(WeaponType::Riflt);
constexpr int32_t kShotgun = static_cast<int32_t>(WeaponType::Shotgun);
constexpr const char* kModelPath = "Weapon/WeaponPrefabBackpack/";

void SetBar(const km::Handle<km::Slider>& h, int32_t value) {
    if (km::Slider* s = h.Get()) s->SetValue(static_cast<float>(value) / 10.0f);
}

template <class F>
void Bind(const km::Handle<km::Button>& button, const km::Handle<BackpackPanelMgr>& me, F step) {
    if (km::Button* b = button.Get())
        b->OnClick().Add([me, step] {
            if (BackpackPanelMgr* screen = me.Get()) (screen->*step)();
        });
}

void GiveCnSprite(const km::Handle<km::Image>& image, const std::shared_ptr<const km::Sprite>& sprite) {
    km::Image* i = image.Get();
    if (!i || !sprite) return;
    i->SetSprite(sprite);
    i->SetNativeSize();
}

int32_t Missing(const corvane::WeaponDefine& row) {
    return row.rewardFragmentCount - corvane::Player::instance().GetFragmentCounts(row.id);
}

}  // namespace

void BackpackPanelMgr::Start() {
    SetText(text_Coins, Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
    const km::Handle<BackpackPanelMgr> me = GetHandleAs<BackpackPanelMgr>();
    Bind(btn_Riflt, me, &BackpackPanelMgr::OnChooseRiflt);
    Bind(btn_Shotgun, me, &BackpackPanelMgr::OnChooseShotGun);
    Bind(btnBack, me, &BackpackPanelMgr::OnClickBack);
    Bind(btn_Tip, me, &BackpackPanelMgr::OnClickTip);
    if (km::GameObject* cam = km::GameObject::Find(kCameraShop))
        if (km::Camera* camera = cam->GetComponent<km::Camera>()) {
            mCamera = camera->GetHandleAs<km::Camera>();
            if (km::Canvas* canvas = mCanvas.Get()) canvas->worldCamera = mCamera;
        }
    if (Global::isCnVersion()) {
        GiveCnSprite(changeBullet, changeBullet_CN);
        GiveCnSprite(bulletSpeed, bulletSpeed_CN);
        GiveCnSprite(sightDistance, sightDistance_CN);
        GiveCnSprite(chamberCapacity, chamberCapacity_CN);
        GiveCnSprite(AttackRange, AttackRange_CN);
    }
    OnChooseRiflt();
}

void BackpackPanelMgr::OnChooseRiflt() {
    SetActive(select_Riflt, true);
    SetActive(select_ShotGun, false);
    SetWeaponType(kRiflt);
}

void BackpackPanelMgr::OnChooseShotGun() {
    SetActive(select_Riflt, false);
    SetActive(select_ShotGun, true);
    SetWeaponType(kShotgun);
}

void BackpackPanelMgr::SetDisable() {
    const auto it = typeList.find(preType);
    if (it == typeList.end()) return;
    for (const km::Handle<km::GameObject>& cell : it->second)
        SetActive(cell, false);
}

BackpackItemUI* BackpackPanelMgr::InUseCell(int32_t type) {
    const int32_t inUse = corvane::Player::instance().GetWeaponInUse(type);
    if (const auto it = itemDic.find(inUse); it != itemDic.end())
        if (BackpackItemUI* cell = it->second.Get()) return cell;
    const std::vector<int32_t>& order = WeaponShowContrl::ShowOrder(type);
    if (order.empty()) return nullptr;
    // Gift packs, trial weapons and the dungeon may put a weapon outside the order in use.
    if (inUse != -1)
        km::Log::Errorf("BackpackPanelMgr: weapon in use {} of type {} has no cell; selecting {}", inUse,
                        type, order.front());
    const auto it = itemDic.find(order.front());
    return it == itemDic.end() ? nullptr : it->second.Get();
}

void BackpackPanelMgr::SetWeaponType(int32_t type) {
    if (type == preType) return;
    SetDisable();
    if (const auto it = typeList.find(type); it != typeList.end() && !it->second.empty()) {
        InitWeaponModel(type);
        for (const km::Handle<km::GameObject>& cell : it->second)
            SetActive(cell, true);
    } else {
        std::vector<km::Handle<km::GameObject>>& list = typeList[type];
        list.clear();
        using Qel::Loader::ResCacheMode;
        const auto tmpl = std::dynamic_pointer_cast<const km::Template>(
            Qel::Loader::ResLoaderMgr::Instance().Load(std::string(ResourcePaths::BackpackItem), "",
                                                       ResCacheMode::No_Cache | ResCacheMode::Template));
        if (!tmpl) km::Log::Errorf("BackpackPanelMgr: no cell template {}", ResourcePaths::BackpackItem);
        const km::Handle<BackpackPanelMgr> me = GetHandleAs<BackpackPanelMgr>();
        for (const int32_t id : tmpl ? WeaponShowContrl::ShowOrder(type) : std::vector<int32_t>{}) {
            km::GameObject* obj = km::Instantiate(*tmpl);
            if (!obj) continue;
            obj->SetName(std::to_string(id));
            if (km::GameObject* parent = content.Get())
                obj->GetTransform().SetParent(&parent->GetTransform(), false);
            BackpackItemUI* cell = obj->GetComponent<BackpackItemUI>();
            list.push_back(obj->GetHandle());
            if (!cell) continue;
            cell->weaponId = id;
            cell->backpackPanel = me;
            cell->weaponType = type;
            cell->InitializeData();
            itemDic[id] = cell->GetHandleAs<BackpackItemUI>();
        }
        if (BackpackItemUI* cell = InUseCell(type)) cell->OnSelectWeapon();
    }
    preType = type;
    Refresh();
}

void BackpackPanelMgr::InitWeaponModel(int32_t type) {
    if (!typeList.contains(type)) return;
    DestroyModel();
    if (BackpackItemUI* cell = InUseCell(type)) cell->OnSelectWeapon();
}

bool BackpackPanelMgr::Check(int32_t type) const {
    const int32_t dollars = corvane::Player::instance().dollars();
    for (const auto& [id, handle] : itemDic) {
        const BackpackItemUI* cell = handle.Get();
        if (!cell || cell->weaponType != type || !cell->weaponItem) continue;
        if (WeaponRules::IsBuyable(cell->State(), dollars, cell->weaponItem->price)) return true;
    }
    return false;
}

void BackpackPanelMgr::Refresh() {
    if (itemDic.empty()) return;
    SetActive(point_rifle, Check(kRiflt));
    SetActive(point_shotGun, Check(kShotgun));
    for (const auto& [id, handle] : itemDic)
        if (BackpackItemUI* cell = handle.Get()) cell->CheckCompoundState();
}

void BackpackPanelMgr::DestroyModel() {
    if (km::GameObject* model = currDispaly.Get()) km::GameObject::Destroy(model);
    currDispaly = {};
}

void BackpackPanelMgr::OnModelDisplay(const std::string& weaponId) {
    DestroyModel();
    CreatModle(weaponId);
}

void BackpackPanelMgr::CreatModle(const std::string& weaponId) {
    km::GameObject* model = UnPackTemplates::Instantiate(kModelPath + weaponId);
    if (!model) return;
    currDispaly = model->GetHandle();
    // A notch: the safe area is shorter than the screen.
    if (km::Screen::SafeArea().height < static_cast<float>(km::Screen::Height())) {
        km::Transform& t = model->GetTransform();
        t.SetPosition(t.GetPosition() - glm::vec3(0.0f, kNotchDrop, 0.0f));
    }
}

void BackpackPanelMgr::SetCurWeaponProperty(BackpackItemUI& cell) {
    const corvane::WeaponDefine* row = WeaponRules::Row(cell.weaponId);
    if (!row) return;
    ShowWeaponInfo(*row);
    if (km::Image* grade = curWeaponGrade.Get())
        if (const km::Image* badge = cell.weaponLevel.Get()) grade->SetSprite(badge->GetSprite());
    PropertiesShow(row->weaponType == kRiflt);
}

void BackpackPanelMgr::PropertiesShow(bool isRifle) {
    SetActive(rifleProperties, isRifle);
    SetActive(riflePropertiesTxt, isRifle);
    SetActive(shotGunProperties, !isRifle);
    SetActive(shotGunPropertiesTxt, !isRifle);
}

void BackpackPanelMgr::ShowWeaponInfo(const corvane::WeaponDefine& row) {
    if (row.weaponType == kShotgun) {
        SetText(cartridgeCapacityTxt, std::to_string(row.displayBulletSpeed));
        SetText(attackRangeTxt, WeaponRules::PercentText(row.displayScopeFOV));
        SetBar(cartridgeSlider, WeaponRules::ShotgunBar(row.displayBulletSpeed));
        SetBar(attackRangeSlider, WeaponRules::ShotgunBar(row.displayScopeFOV));
    } else if (row.weaponType == kRiflt) {
        SetText(prepareSpeedRatioText, WeaponRules::PrepareSpeedText(row.displayPrepareSpeed));
        SetText(bulletSpeedRatioText, WeaponRules::BulletSpeedText(row.displayBulletSpeed));
        SetText(magnificationRatioText, WeaponRules::PercentText(row.displayScopeFOV));
        SetBar(prepareSlider, WeaponRules::PrepareSpeedBar(row.displayPrepareSpeed));
        SetBar(bulletSlider, WeaponRules::BulletSpeedBar(row.displayBulletSpeed));
        SetBar(magnificationSlider, WeaponRules::ScopeBar(row.displayScopeFOV));
    }
    SetText(curWeaponName, row.name);
}

void BackpackPanelMgr::OnClickTip() {
    km::GameObject* t = tip.Get();
    const bool show = !(t && t->IsActiveSelf());
    if (t) t->SetActive(show);
    if (km::Button* b = btn_Tip.Get()) {
        km::Transform& bt = b->GetTransform();
        if (bt.GetChildCount() > 1) bt.GetChild(1)->GetGameObject()->SetActive(show);
    }
}

void BackpackPanelMgr::OnPurchase(const corvane::WeaponDefine& row) {
    // Every weapon is paid in dollars here; the shortage tip names the row's own currency.
    const int32_t held = corvane::Player::instance().dollars();
    if (held < row.price) {
        TipOfNoEnoughCoin(row);
        return;
    }
    if (!WeaponRules::PayDollars(row)) return;
    SetText(text_Coins, Global::CurrencyScaleConversion(held - row.price));
    OnPurchaseSuccess(row);
    Refresh();
}

void BackpackPanelMgr::TipOfNoEnoughCoin(const corvane::WeaponDefine& row) {
    WeaponRules::ShowShortageTip(NoEnoughCoin, static_cast<CurrencyType>(row.currentcyType));
}

void BackpackPanelMgr::OnPurchaseSuccess(const corvane::WeaponDefine& row) {
    const km::Handle<BackpackPanelMgr> me = GetHandleAs<BackpackPanelMgr>();
    PurchaseSuccess* screen = WeaponRules::OpenGainScreen(row, WeaponUnlockType::Shop, [me] {
        if (BackpackPanelMgr* p = me.Get()) p->OnPurchaseClose();
    });
    if (screen) {
        purchaseSuss = screen->GetHandleAs<PurchaseSuccess>();
        screen->backpackPanelMgr = me;
    }
    SetActive(currDispaly, false);
    GMSExt::LogWeaponPurchase(row.id);
}

void BackpackPanelMgr::OnPurchaseClose() {
    SetActive(currDispaly, true);
}

void BackpackPanelMgr::OnAdRewardClick() {
    const int32_t weapon = curItemUI.Get() ? curItemUI.Get()->weaponId : -1;
    DestroyModel();
    km::GameObject::Destroy(GetGameObject());
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::AdRewardPanel));
    if (AdRewardPanel* panel = obj ? obj->GetComponent<AdRewardPanel>() : nullptr) panel->OnShow(weapon);
}

void BackpackPanelMgr::ReloadMap() {
    Game::OpenMenuRoot();
}

void BackpackPanelMgr::OnClickBack() {
    ReloadMap();
    DestroyModel();
    km::GameObject::Destroy(GetGameObject());
}

// ---- the daily ad offer ----

bool BackpackPanelMgr::WatchedDayAdReward() {
    return km::Preferences::Instance().GetString(DAY_WEAPON_AD) == corvane::DateText::Today();
}

int32_t BackpackPanelMgr::CheckRandomAd() {
    corvane::Player& player = corvane::Player::instance();
    const int32_t curCount = player.WatchedAdCount();
    if (curCount > totalAdCount - 1 || WatchedDayAdReward()) return -1;
    const std::string today = corvane::DateText::Today();
    if (player.IsRandomComplete(today)) {
        const int32_t drawn = player.GetDayAdsWeapon(today);
        if (const corvane::WeaponDefine* row = WeaponRules::Row(drawn);
            row && player.GetFragmentCounts(drawn) < row->rewardFragmentCount)
            return drawn;
    }
    const int32_t id = RandomAd(curCount);
    if (id != -1) player.SetDayAdWeapon(today, id);
    return id;
}

int32_t BackpackPanelMgr::RandomAd(int32_t curCount) {
    const std::vector<const corvane::WeaponDefine*> rows = UIManager::GetLuckyDrawList();
    if (rows.empty()) return -1;
    if (curCount <= 3) {
        const std::vector<const corvane::WeaponDefine*> many = GetWeapons(30, rows);
        if (!many.empty())
            return many[static_cast<size_t>(km::Random::Global().Range(0, static_cast<int>(many.size())))]
                ->id;
    }
    return GetRandomWeapon(rows);
}

std::vector<const corvane::WeaponDefine*> BackpackPanelMgr::GetWeapons(
    int32_t count, const std::vector<const corvane::WeaponDefine*>& rows) {
    std::vector<const corvane::WeaponDefine*> out;
    for (const corvane::WeaponDefine* row : rows)
        if (row && Missing(*row) > count) out.push_back(row);
    return out;
}

int32_t BackpackPanelMgr::GetRandomWeapon(const std::vector<const corvane::WeaponDefine*>& rows) {
    std::vector<const corvane::WeaponDefine*> fit;
    for (const corvane::WeaponDefine* row : rows)
        if (row && (Missing(*row) < 10 || Missing(*row) > 30)) fit.push_back(row);
    if (fit.empty()) return -1;
    return fit[static_cast<size_t>(km::Random::Global().Range(0, static_cast<int>(fit.size())))]->id;
}

KM_COMPONENT(BackpackPanelMgr, "BackpackPanelMgr", km::Field("btn_Riflt", &BackpackPanelMgr::btn_Riflt),
             km::Field("btn_Shotgun", &BackpackPanelMgr::btn_Shotgun),
             km::Field("select_Riflt", &BackpackPanelMgr::select_Riflt),
             km::Field("select_ShotGun", &BackpackPanelMgr::select_ShotGun),
             km::Field("point_rifle", &BackpackPanelMgr::point_rifle),
             km::Field("point_shotGun", &BackpackPanelMgr::point_shotGun),
             km::Field("content", &BackpackPanelMgr::content),
             km::Field("rifleProperties", &BackpackPanelMgr::rifleProperties),
             km::Field("riflePropertiesTxt", &BackpackPanelMgr::riflePropertiesTxt),
             km::Field("shotGunProperties", &BackpackPanelMgr::shotGunProperties),
             km::Field("shotGunPropertiesTxt", &BackpackPanelMgr::shotGunPropertiesTxt),
             km::Field("prepareSlider", &BackpackPanelMgr::prepareSlider),
             km::Field("bulletSlider", &BackpackPanelMgr::bulletSlider),
             km::Field("magnificationSlider", &BackpackPanelMgr::magnificationSlider),
             km::Field("cartridgeSlider", &BackpackPanelMgr::cartridgeSlider),
             km::Field("attackRangeSlider", &BackpackPanelMgr::attackRangeSlider),
             km::Field("prepareSpeedRatioText", &BackpackPanelMgr::prepareSpeedRatioText),
             km::Field("bulletSpeedRatioText", &BackpackPanelMgr::bulletSpeedRatioText),
             km::Field("magnificationRatioText", &BackpackPanelMgr::magnificationRatioText),
             km::Field("cartridgeCapacityTxt", &BackpackPanelMgr::cartridgeCapacityTxt),
             km::Field("attackRangeTxt", &BackpackPanelMgr::attackRangeTxt),
             km::Field("curWeaponName", &BackpackPanelMgr::curWeaponName),
             km::Field("curWeaponGrade", &BackpackPanelMgr::curWeaponGrade),
             km::Field("btn_Tip", &BackpackPanelMgr::btn_Tip), km::Field("tip", &BackpackPanelMgr::tip),
             km::Field("btnBack", &BackpackPanelMgr::btnBack),
             km::Field("text_Coins", &BackpackPanelMgr::text_Coins),
             km::Field("mCanvas", &BackpackPanelMgr::mCanvas),
             km::Field("changeBullet", &BackpackPanelMgr::changeBullet),
             km::Field("bulletSpeed", &BackpackPanelMgr::bulletSpeed),
             km::Field("sightDistance", &BackpackPanelMgr::sightDistance),
             km::Field("chamberCapacity", &BackpackPanelMgr::chamberCapacity),
             km::Field("AttackRange", &BackpackPanelMgr::AttackRange),
             km::Field("changeBullet_CN", &BackpackPanelMgr::changeBullet_CN),
             km::Field("bulletSpeed_CN", &BackpackPanelMgr::bulletSpeed_CN),
             km::Field("sightDistance_CN", &BackpackPanelMgr::sightDistance_CN),
             km::Field("chamberCapacity_CN", &BackpackPanelMgr::chamberCapacity_CN),
             km::Field("AttackRange_CN", &BackpackPanelMgr::AttackRange_CN));
