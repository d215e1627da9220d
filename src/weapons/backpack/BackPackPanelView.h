#pragma once
// BackPackPanelView: the tabbed form of the backpack: the weapons of a tab in one horizontal row
// of cells (BackPackItemView, "UnPack/BackpackItemNew") that grow when selected, the selected
// weapon as a 2D picture (weaponUI) with its name and grade badge, and no stat bars, buyable marks
// or tip panel; the bullet stock bar (UIWeaponBulletInfo) refreshes its dollar text after a bullet
// purchase. No code of the game opens it.
//
// First frame: the two tab buttons and btnBack are wired, the Chinese edition's label sprites
// given, and the rifle tab opened; the dollar text is not filled and no canvas camera is set.
// A tab's open look is the second child of its button. The tabs, buying, the shortage tip, the
// gain-weapon screen and the watch-ads jump are BackpackTabs' and BackpackScreen's. The row's
// width is managed: `content` is (0, its height) before a tab's cells are built, and after a
// tab is built or shown again SetContent makes it (layout spacing + perWidth) x cells + the
// layout's left padding + 50 wide, perWidth being the width of the first rifle cell built.
//
// Back destroys the view and its picture's 3D model, reopening nothing; destroying the view in
// any other way destroys the model too. ReloadMapNew (nothing calls it) returns to the menu's tab
// bar: the combat tab with the bar's entry clip when UIManager::preBtnType is Max, else the
// remembered tab without it, after which preBtnType is Max. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "ui/widgets/ShopWeaponUI.h"
#include "weapons/backpack/BackPackItemView.h"
#include "weapons/backpack/BackpackTabs.h"

class BackPackPanelView : public BackpackTabs<BackPackItemView> {
public:
    static constexpr float kRowEndSpace = 50.0f;

    // ---- state ----
    float perWidth = 0.0f;

    // ---- template ----
    km::Handle<corvane::ShopWeaponUI> weaponUI;

    // ---- called by the cells ----
    void OnModelDisplay(const std::string& weaponId);
    void SetCurWeaponProperty(BackPackItemView& cell);
    // ---- buttons ----
    void OnClickBack() override;

    // ---- inner steps ----
    void Refresh() override;
    void SetContent(km::GameObject* row, int32_t type);
    void CreatModleNew(const std::string& weaponId);
    void ReloadMapNew();

    void Start() override;
    void OnDestroy() override;

protected:
    std::string_view CellTemplate() const override;
    void ShowOpenTab(bool rifle) override;
    void Adopt(BackPackItemView& cell) override;
    void BeforeBuild(int32_t type) override;
    void OnCellBuilt(BackPackItemView& cell) override;
    void TabShown(int32_t type) override;

private:
    void ShowTab(const km::Handle<km::Button>& tab, bool open);
};
