#pragma once
// BackpackPanelMgr: the game's weapon screen ("UnPack/BackpackPanelNew"): a rifle tab and a
// shotgun tab, a column of weapon cells per tab (BackpackItemUI, built by BackpackTabs), the
// selected weapon's 3D model ("Weapon/WeaponPrefabBackpack/<id>") with its name, grade badge and
// stat bars, a tip panel and the player's dollars. Openers only instantiate the template; the
// screen fills itself on its first frame (the dollars, the buttons, "CameraShop" as its canvas
// camera, the rifle tab, whose tab look is select_Riflt).
//
// Buying, the watch-ads jump and the daily ad offer are BackpackScreen's; after a purchase the
// tabs' points show while one of their cells is InStock within the dollars, and every cell
// checks its own buyable mark (Refresh).
//
// Back (btnBack) builds the menu root, plays its entry clip and sends "ready", in any scene,
// then destroys the screen and its model. Main thread only.

#include <cstdint>
#include <string>

#include "data/TableData.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Slider.h"
#include "weapons/backpack/BackpackItemUI.h"
#include "weapons/backpack/BackpackTabs.h"

class BackpackPanelMgr : public BackpackTabs<BackpackItemUI> {
public:
    static constexpr const char* kCameraShop = "CameraShop";

    // ---- state ----
    km::Handle<km::Camera> mCamera;

    // ---- template ----
    km::Handle<km::GameObject> select_Riflt;
    km::Handle<km::GameObject> select_ShotGun;
    km::Handle<km::GameObject> point_rifle;
    km::Handle<km::GameObject> point_shotGun;
    km::Handle<km::GameObject> rifleProperties;
    km::Handle<km::GameObject> shotGunProperties;
    km::Handle<km::Slider> prepareSlider;
    km::Handle<km::Slider> bulletSlider;
    km::Handle<km::Slider> magnificationSlider;
    km::Handle<km::Slider> cartridgeSlider;
    km::Handle<km::Slider> attackRangeSlider;
    km::Handle<km::Text> prepareSpeedRatioText;
    km::Handle<km::Text> bulletSpeedRatioText;
    km::Handle<km::Text> magnificationRatioText;
    km::Handle<km::Text> cartridgeCapacityTxt;
    km::Handle<km::Text> attackRangeTxt;

    // ---- called by the cells ----
    void OnModelDisplay(const std::string& weaponId);
    void SetCurWeaponProperty(BackpackItemUI& cell);
    // ---- buttons ----
    void OnClickBack() override;

    // ---- inner steps ----
    void Refresh() override;
    void ShowWeaponInfo(const corvane::WeaponDefine& row);
    void PropertiesShow(bool isRifle) override;

    void Start() override;

protected:
    std::string_view CellTemplate() const override;
    void ShowOpenTab(bool rifle) override;
    void Adopt(BackpackItemUI& cell) override;
};
