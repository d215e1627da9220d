#pragma once
// BackpackTabs<Cell>: the rifle and shotgun tabs of a backpack screen whose cells are `Cell`.
//
// SetWeaponType(type): nothing when `type` is the open tab (preType starts at Bow, which no tab
// uses, so that the first opening runs); otherwise the open tab's cells hide, and either the
// reopened tab's cells show again with its weapon in use selected (InitWeaponModel), or, the
// first time, one cell per id of WeaponShowContrl's order is made from CellTemplate(), named
// after the id, put under `content`, given its id, type and screen (Adopt) and filled
// (InitializeData), and the weapon in use is selected. Then preType is the tab and Refresh runs.
// The weapon in use is selected; when it has no cell (an id outside the order, or none) the
// first id of the order is, with one log line (gift packs, trial weapons and the dungeon may put
// a weapon outside the order in use).
//
// OnChooseRiflt and OnChooseShotGun (the tab buttons) show the tab's open look (ShowOpenTab)
// and open it. The screen's hooks: BeforeBuild(type) before a tab's first cell, OnCellBuilt(cell) after each
// cell is filled, TabShown(type) after a tab was built or shown again. Check(type): some built
// cell of `type` is InStock within the dollars. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/Player.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResLoaderMgr.h"
#include "shooting/record/WeaponType.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"
#include "weapons/WeaponShowContrl.h"
#include "weapons/backpack/BackpackScreen.h"

template <class Cell>
class BackpackTabs : public BackpackScreen {
public:
    static constexpr int32_t kRiflt = static_cast<int32_t>(WeaponType::Riflt);
    static constexpr int32_t kShotgun = static_cast<int32_t>(WeaponType::Shotgun);

    std::map<int32_t, km::Handle<Cell>> itemDic;
    // Per type, the cell that carries the equipped mark (kept by the cells).
    std::map<int32_t, km::Handle<Cell>> curItemUiDic;
    // The cell selected last (kept by the cells).
    km::Handle<Cell> preItem;

    // The tab buttons: the open tab's look (ShowOpenTab), then its cells.
    void OnChooseRiflt() override {
        ShowOpenTab(true);
        SetWeaponType(kRiflt);
    }
    void OnChooseShotGun() override {
        ShowOpenTab(false);
        SetWeaponType(kShotgun);
    }

    void SetWeaponType(int32_t type) {
        if (type == preType) return;
        SetDisable();
        if (const auto it = typeList.find(type); it != typeList.end() && !it->second.empty()) {
            InitWeaponModel(type);
            for (const km::Handle<km::GameObject>& cell : it->second)
                SetActive(cell, true);
        } else {
            BuildTab(type);
        }
        TabShown(type);
        preType = type;
        Refresh();
    }

    void InitWeaponModel(int32_t type) {
        if (!typeList.contains(type)) return;
        DestroyModel();
        if (Cell* cell = InUseCell(type)) cell->OnSelectWeapon();
    }

    bool Check(int32_t type) const {
        const int32_t dollars = corvane::Player::instance().dollars();
        for (const auto& [id, handle] : itemDic) {
            const Cell* cell = handle.Get();
            if (!cell || cell->weaponType != type || !cell->weaponItem) continue;
            if (WeaponRules::IsBuyable(cell->State(), dollars, cell->weaponItem->price)) return true;
        }
        return false;
    }

    // The selection step the cells share: preItem becomes `cell`, and the previous one, when
    // another cell, runs `release` first.
    void MoveSelection(Cell& cell, void (Cell::*release)()) {
        if (Cell* previous = preItem.Get(); previous && previous != &cell) (previous->*release)();
        preItem = cell.template GetHandleAs<Cell>();
    }

    // Equip's marks: `cell` carries its type's equipped mark `mark`; the cell that held it loses
    // its mark.
    void TakeEquippedMark(Cell& cell, km::Handle<km::GameObject> Cell::*mark) {
        km::Handle<Cell>& holder = curItemUiDic[cell.weaponType];
        if (Cell* previous = holder.Get(); previous && previous != &cell) SetActive(previous->*mark, false);
        holder = cell.template GetHandleAs<Cell>();
    }

protected:
    virtual std::string_view CellTemplate() const = 0;
    // Shows the rifle tab's open look when `rifle`, else the shotgun tab's.
    virtual void ShowOpenTab(bool rifle) = 0;
    // Gives the cell its reference to this screen.
    virtual void Adopt(Cell& cell) = 0;
    virtual void BeforeBuild(int32_t /*type*/) {}
    virtual void OnCellBuilt(Cell& /*cell*/) {}
    virtual void TabShown(int32_t /*type*/) {}

    // The cell of the weapon in use of `type`, else (one log line) the first of its order.
    Cell* InUseCell(int32_t type) {
        const int32_t inUse = corvane::Player::instance().GetWeaponInUse(type);
        if (const auto it = itemDic.find(inUse); it != itemDic.end())
            if (Cell* cell = it->second.Get()) return cell;
        const std::vector<int32_t>& order = WeaponShowContrl::ShowOrder(type);
        if (order.empty()) return nullptr;
        if (inUse != -1)
            km::Log::Errorf("backpack: weapon in use {} of type {} has no cell; selecting {}", inUse, type,
                            order.front());
        const auto it = itemDic.find(order.front());
        return it == itemDic.end() ? nullptr : it->second.Get();
    }

private:
    void BuildTab(int32_t type) {
        std::vector<km::Handle<km::GameObject>>& list = typeList[type];
        list.clear();
        BeforeBuild(type);
        using Qel::Loader::ResCacheMode;
        const std::string path(CellTemplate());
        const auto tmpl =
            std::dynamic_pointer_cast<const km::Template>(Qel::Loader::ResLoaderMgr::Instance().Load(
                path, "", ResCacheMode::No_Cache | ResCacheMode::Template));
        if (!tmpl) km::Log::Errorf("backpack: no cell template {}", path);
        for (const int32_t id : tmpl ? WeaponShowContrl::ShowOrder(type) : std::vector<int32_t>{}) {
            km::GameObject* obj = km::Instantiate(*tmpl);
            if (!obj) continue;
            obj->SetName(std::to_string(id));
            if (km::GameObject* parent = content.Get())
                obj->GetTransform().SetParent(&parent->GetTransform(), false);
            Cell* cell = obj->GetComponent<Cell>();
            list.push_back(obj->GetHandle());
            if (!cell) continue;
            cell->weaponId = id;
            Adopt(*cell);
            cell->weaponType = type;
            cell->InitializeData();
            itemDic[id] = cell->template GetHandleAs<Cell>();
            OnCellBuilt(*cell);
        }
        if (Cell* cell = InUseCell(type)) cell->OnSelectWeapon();
    }
};
