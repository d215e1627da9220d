#pragma once
// DungonWeaponPanel: the gun factory of the dungeon map ("Prefabs/UI/DungonWeaponPanel", opened
// by the map's cell view with OnInitData(cell info id)).
//
// OnInitData lays out the cell's offer (DungonManager::GetRewardWeapons: the stored offer minus
// weapons owned since, else a new roll, stored) as copies of the item template under its parent,
// one per slot marker (InitPos), in offer order, named after their weapon ids. Take (btnGet) is
// off and at alpha 0.6 until an item is chosen. An empty offer shows nothing and can only be
// closed.
//
// Slots (InitPos(count)): markers "1".."count" under mTransContent; slot i in row
// r = ceil(i / columnCount), column i on the first row and i mod columnCount (0 meaning
// columnCount) on later rows, at x = -spacingX (n - 1) / 2 + spacingX (c - 1), y = heightY -
// spacingY r with n = min(count, columnCount): every row is centred on the first row's width.
//
// Choosing an item: take turns on (fully opaque); the chosen item scales by `ratio`, the items
// after it move right and those before it left by offsetX = item width x (ratio - 1) / 2, from
// their slots; each shows its chosen look exactly when chosen. Items not in the panel are ignored.
//
// Take ("UI_BUTTON"), with an item chosen: DungonManager::FinishGunFactoryCell (the gun joins at 0
// used, lent: its ownership is unchanged; the cell is passed and becomes the stand),
// "REFRESH_DUNGON_CELL"(cell, previous stand), then the got-item tip ("UnPack/UIGetTips") flies
// the weapon and, when it ends, "ADD_DUNGON_OWN_GUN"(weapon id). The panel is destroyed either
// way. Close ("UI_BUTTON") destroys it; the offer stays stored for the cell. Main thread only.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class Button;
class RectTransform;
}  // namespace km
class DungonWeaponItem;

class DungonWeaponPanel : public km::Component {
public:
    static constexpr float kTakeOffAlpha = 0.6f;

    km::Handle<km::GameObject> goPos;
    km::Handle<km::RectTransform> mTransContent;
    km::Handle<km::GameObject> goItem;
    std::vector<km::Handle<DungonWeaponItem>> rewardItems;
    km::Handle<DungonWeaponItem> curSelectItem;
    float goItemWidth = 0.0f;
    float offsetX = 0.0f;
    km::Handle<km::Button> btnGet;
    km::Handle<km::Button> btnClose;
    int32_t mCellIndex = 0;
    float ratio = 1.2f;
    float heightY = 0.0f;
    float spacingX = 130.0f;
    float itemWidth = 136.0f;
    float spacingY = 0.0f;
    int32_t columnCount = 4;

    void OnInitData(int32_t cellIndex);
    void InitPos(int32_t count);
    void OnSelectWeapon(DungonWeaponItem* item);
    void OnClickGet();
    void OnClose();

private:
    void SetTakeOn(bool on);
    // The anchored position of slot marker `index` (0 based); (0, 0) without one.
    glm::vec2 SlotPosition(size_t index) const;

    std::vector<km::Handle<km::RectTransform>> slots_;
};
