/*
 * Fills gift-pack cells with weapon data: Fill looks up the pack's weapon ids and hands them to
 * the cells it finds, and SetWeapon turns an id into badge, picture and name.
 */
#include "services/ads/store/AdBlockItem.h"

#include <vector>

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "ui/UIManager.h"
#include "weapons/WeaponRules.h"

void AdBlockItem::SetWeapon(int32_t weaponId) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(weaponId) : nullptr;
    // An id without a table row leaves the cell as it was.
    if (!row) return;
    WeaponRules::ShowGradeBadge(level.Get(), row->grade);
    WeaponRules::ShowWeaponPicture(weaponIcon.Get(), weaponId);
    if (km::Text* t = weaponName.Get()) t->SetText(row->name);
}

void GiftPackCells::Fill(km::GameObject* root, int32_t pack) {
    if (!root) return;
    const auto it = UIManager::giftPack.find(pack);
    if (it == UIManager::giftPack.end()) return;
    std::vector<AdBlockItem*> cells;
    root->GetComponentsInChildren(cells, true);
    // The shorter list sets the end: with four cells and three weapons, the fourth cell keeps its
    // content.
    for (size_t i = 0; i < cells.size() && i < it->second.size(); ++i)
        cells[i]->SetWeapon(it->second[i]);
}

KM_COMPONENT(AdBlockItem, "AdBlockItem", km::Field("level", &AdBlockItem::level),
             km::Field("weaponIcon", &AdBlockItem::weaponIcon),
             km::Field("weaponName", &AdBlockItem::weaponName));
