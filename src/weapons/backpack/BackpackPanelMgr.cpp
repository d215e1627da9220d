/*
 * Fills and drives the weapon screen with its rifle and shotgun tabs. Start prepares the widgets
 * and opens the rifle tab; from there the base classes build or reshow the cells and select one.
 * The cells call back into OnModelDisplay and SetCurWeaponProperty, which swap the 3D model and
 * redraw the name, badge and stat bars. Refresh redraws the buyable marks after a tab change or a
 * purchase.
 */
#include "weapons/backpack/BackpackPanelMgr.h"

#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResourcePaths.h"
#include "frame/startup/Global.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"

namespace {

// Bar values come in tenths of the slider's scale: 7 becomes 0.7. The division is done in float,
// since an integer one would turn 7 into 0.
void SetBar(const km::Handle<km::Slider>& h, int32_t value) {
    if (km::Slider* s = h.Get()) s->SetValue(static_cast<float>(value) / 10.0f);
}

}  // namespace

void BackpackPanelMgr::Start() {
    SetText(text_Coins, Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
    WireTabsAndBack();
    // The click handler holds a handle instead of `this`, so a click that arrives after the screen
    // is destroyed finds nothing and does nothing.
    const km::Handle<BackpackPanelMgr> me = GetHandleAs<BackpackPanelMgr>();
    if (km::Button* b = btn_Tip.Get())
        b->OnClick().Add([me] {
            if (BackpackPanelMgr* screen = me.Get()) screen->OnClickTip();
        });
    // Without an object of this name, or without a Camera on it, mCamera stays empty and the
    // canvas keeps the camera it had.
    if (km::GameObject* cam = km::GameObject::Find(kCameraShop))
        if (km::Camera* camera = cam->GetComponent<km::Camera>()) {
            mCamera = camera->GetHandleAs<km::Camera>();
            if (km::Canvas* canvas = mCanvas.Get()) canvas->worldCamera = mCamera;
        }
    GiveCnLabels();
    // SetWeaponType builds the rifle cells, selects the weapon in use and ends in Refresh, so
    // Start needs no separate call for the marks.
    OnChooseRiflt();
}

std::string_view BackpackPanelMgr::CellTemplate() const {
    return ResourcePaths::BackpackItem;
}

// BuildTab calls this before InitializeData, so a cell already knows its screen while it fills
// itself.
void BackpackPanelMgr::Adopt(BackpackItemUI& cell) {
    cell.backpackPanel = GetHandleAs<BackpackPanelMgr>();
}

void BackpackPanelMgr::ShowOpenTab(bool rifle) {
    SetActive(select_Riflt, rifle);
    SetActive(select_ShotGun, !rifle);
}

// Check walks only the cells in itemDic, so a tab's point stays off until that tab has been built
// once. With no cells at all the points are left as they are.
void BackpackPanelMgr::Refresh() {
    if (itemDic.empty()) return;
    SetActive(point_rifle, Check(kRiflt));
    SetActive(point_shotGun, Check(kShotgun));
    for (const auto& [id, handle] : itemDic)
        if (BackpackItemUI* cell = handle.Get()) cell->CheckCompoundState();
}

// The old model must go first: currDispaly holds a single handle, and CreatModle overwrites it,
// which would leave the old model in the scene with nothing to destroy it by.
void BackpackPanelMgr::OnModelDisplay(const std::string& weaponId) {
    DestroyModel();
    CreatModle(weaponId);
}

// An id without a table row returns before anything is drawn, so the name, badge and bars of the
// previous weapon stay together.
void BackpackPanelMgr::SetCurWeaponProperty(BackpackItemUI& cell) {
    const corvane::WeaponDefine* row = WeaponRules::Row(cell.weaponId);
    if (!row) return;
    ShowWeaponInfo(*row);
    ShowGrade(cell.weaponLevel);
    PropertiesShow(row->weaponType == kRiflt);
}

void BackpackPanelMgr::PropertiesShow(bool isRifle) {
    SetActive(rifleProperties, isRifle);
    SetActive(shotGunProperties, !isRifle);
    // The base class switches the two label objects; without this call the bars would change type
    // while their labels did not.
    BackpackScreen::PropertiesShow(isRifle);
}

// Both weapon types read the same table columns but show them differently: for a shotgun
// displayBulletSpeed fills the cartridge capacity and displayScopeFOV the attack range, while a
// rifle shows them as bullet speed and magnification. A row of another type changes only the name.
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

void BackpackPanelMgr::OnClickBack() {
    ReloadMap();
    // CreatModle gives the model no parent, so destroying the screen's object does not take the
    // model along.
    DestroyModel();
    km::GameObject::Destroy(GetGameObject());
}

// mCamera is not registered because Start finds it in the scene at run time.
KM_COMPONENT(BackpackPanelMgr, "BackpackPanelMgr", KM_BACKPACK_SCREEN_FIELDS(BackpackPanelMgr),
             km::Field("select_Riflt", &BackpackPanelMgr::select_Riflt),
             km::Field("select_ShotGun", &BackpackPanelMgr::select_ShotGun),
             km::Field("point_rifle", &BackpackPanelMgr::point_rifle),
             km::Field("point_shotGun", &BackpackPanelMgr::point_shotGun),
             km::Field("rifleProperties", &BackpackPanelMgr::rifleProperties),
             km::Field("shotGunProperties", &BackpackPanelMgr::shotGunProperties),
             km::Field("prepareSlider", &BackpackPanelMgr::prepareSlider),
             km::Field("bulletSlider", &BackpackPanelMgr::bulletSlider),
             km::Field("magnificationSlider", &BackpackPanelMgr::magnificationSlider),
             km::Field("cartridgeSlider", &BackpackPanelMgr::cartridgeSlider),
             km::Field("attackRangeSlider", &BackpackPanelMgr::attackRangeSlider),
             km::Field("prepareSpeedRatioText", &BackpackPanelMgr::prepareSpeedRatioText),
             km::Field("bulletSpeedRatioText", &BackpackPanelMgr::bulletSpeedRatioText),
             km::Field("magnificationRatioText", &BackpackPanelMgr::magnificationRatioText),
             km::Field("cartridgeCapacityTxt", &BackpackPanelMgr::cartridgeCapacityTxt),
             km::Field("attackRangeTxt", &BackpackPanelMgr::attackRangeTxt));
