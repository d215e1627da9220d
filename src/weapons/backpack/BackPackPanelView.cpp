/*
 * Fills in what the shared tab code leaves to the screen: the cell template, each cell's way back
 * to the screen, and the row width before and after a build. A selected cell calls in to replace
 * the picture, the name and the grade badge. The width rests on perWidth, which is taken from a
 * rifle cell, so the rifle tab has to be built before the width of another tab comes out right.
 */
#include "weapons/backpack/BackPackPanelView.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "menu/UIBookMarkPanel.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"

void BackPackPanelView::Start() {
    WireTabsAndBack();
    GiveCnLabels();
    OnChooseRiflt();
}

void BackPackPanelView::OnDestroy() {
    DestroyModel();
}

std::string_view BackPackPanelView::CellTemplate() const {
    return ResourcePaths::BackpackItemNew;
}

void BackPackPanelView::Adopt(BackPackItemView& cell) {
    cell.backPackPanel = GetHandleAs<BackPackPanelView>();
}

void BackPackPanelView::ShowTab(const km::Handle<km::Button>& tab, bool open) {
    if (km::Button* b = tab.Get()) {
        km::Transform& t = b->GetTransform();
        // A button with fewer than two children has no open look and is left as it is.
        if (t.GetChildCount() > 1) t.GetChild(1)->GetGameObject()->SetActive(open);
    }
}

void BackPackPanelView::ShowOpenTab(bool rifle) {
    ShowTab(btn_Riflt, rifle);
    ShowTab(btn_Shotgun, !rifle);
}

void BackPackPanelView::BeforeBuild(int32_t /*type*/) {
    if (km::GameObject* row = content.Get())
        if (km::RectTransform* rect = row->GetComponent<km::RectTransform>())
            rect->SetSizeDelta({0.0f, rect->GetSizeDelta().y});
}

void BackPackPanelView::OnCellBuilt(BackPackItemView& cell) {
    // A size of 1 means the cell just built is the first of the rifle list, so its later cells do
    // not overwrite perWidth.
    if (cell.weaponType == kRiflt && typeList[kRiflt].size() == 1) perWidth = cell.width;
}

void BackPackPanelView::TabShown(int32_t type) {
    SetContent(content.Get(), type);
}

// With spacing 10, perWidth 200, left padding 20 and 5 cells the row becomes (10 + 200) x 5 + 20 +
// 50 = 1120 wide. A type without a list counts as 0 cells, which leaves the padding and the end
// space.
void BackPackPanelView::SetContent(km::GameObject* row, int32_t type) {
    km::RectTransform* rect = row ? row->GetComponent<km::RectTransform>() : nullptr;
    if (!rect) return;
    const km::HorizontalLayoutGroup* layout = row->GetComponent<km::HorizontalLayoutGroup>();
    const float spacing = layout ? layout->GetSpacing() : 0.0f;
    const float left = layout ? layout->GetPadding().left : 0.0f;
    const auto it = typeList.find(type);
    const float cells = it == typeList.end() ? 0.0f : static_cast<float>(it->second.size());
    rect->SetSizeDelta({(spacing + perWidth) * cells + left + kRowEndSpace, rect->GetSizeDelta().y});
}

void BackPackPanelView::Refresh() {
    // The tabbed form carries no buyable marks.
}

void BackPackPanelView::OnModelDisplay(const std::string& weaponId) {
    DestroyModel();
    CreatModleNew(weaponId);
}

void BackPackPanelView::CreatModleNew(const std::string& weaponId) {
    if (corvane::ShopWeaponUI* ui = weaponUI.Get()) ui->CreatModle(weaponId);
}

void BackPackPanelView::SetCurWeaponProperty(BackPackItemView& cell) {
    const corvane::WeaponDefine* row = WeaponRules::Row(cell.weaponId);
    if (!row) return;
    SetText(curWeaponName, row->name);
    ShowGrade(cell.weaponLevel);
}

void BackPackPanelView::OnClickBack() {
    DestroyModel();
    km::GameObject::Destroy(GetGameObject());
}

void BackPackPanelView::ReloadMapNew() {
    using Type = UIBookMarkPanel::UIBtnType;
    constexpr int32_t kNone = static_cast<int32_t>(Type::Max);
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIBookMarkPanel));
    UIBookMarkPanel* bar = obj ? obj->GetComponent<UIBookMarkPanel>() : nullptr;
    if (!bar) return;
    const bool none = UIManager::preBtnType == kNone;
    bar->canPlayeEnterAni = none;
    bar->OnInit();
    if (none) {
        bar->OnClickBtnTargetPractice();
    } else {
        bar->OnInitByType(static_cast<Type>(UIManager::preBtnType));
        // Set back only after OnInitByType has taken the value, so a remembered tab is used once.
        UIManager::preBtnType = kNone;
    }
}

KM_COMPONENT(BackPackPanelView, "BackPackPanelView", KM_BACKPACK_SCREEN_FIELDS(BackPackPanelView),
             km::Field("weaponUI", &BackPackPanelView::weaponUI));
