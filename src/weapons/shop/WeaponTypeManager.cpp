/*
 * Runs the shop's two tabs: a tab click picks the stat set and the shop's weaponType at once, then
 * a routine builds or reuses that tab's cells, selects one and reveals them over several frames.
 * typeList holds the cell objects by tab, and itemDic finds a cell by weapon id across both tabs.
 * preType is the tab last fully revealed, and both the reopening check and the hiding of old cells
 * depend on it. Cells are reached through handles and looked up again at each use, since they can
 * be destroyed while the manager still refers to them.
 */
#include "weapons/shop/WeaponTypeManager.h"

#include <algorithm>
#include <string>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/startup/Global.h"
#include "shooting/record/WeaponType.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponShowContrl.h"
#include "weapons/shop/WeaponItemUI.h"
#include "weapons/shop/WeaponShopPanel.h"

namespace {

constexpr int32_t kRiflt = static_cast<int32_t>(WeaponType::Riflt);
constexpr int32_t kSniper = static_cast<int32_t>(WeaponType::Sniper);
constexpr int32_t kShotgun = static_cast<int32_t>(WeaponType::Shotgun);

// Gives a name just to the types whose request is logged as an error. The empty string for all
// other values lets WeaponShopInit tell a known type without a tab from a value it ignores
// silently.
const char* TypeName(int32_t type) {
    switch (static_cast<WeaponType>(type)) {
        case WeaponType::Machinegun:
            return "Machinegun";
        case WeaponType::Bow:
            return "Bow";
        case WeaponType::Crossbow:
            return "Crossbow";
        default:
            return "";
    }
}

// A missing image or sprite leaves the current picture as it is. The native size is applied after
// the sprite, because it is taken from the sprite then set.
void GiveCnSprite(const km::Handle<km::Image>& image, const std::shared_ptr<const km::Sprite>& sprite) {
    km::Image* i = image.Get();
    if (!i || !sprite) return;
    i->SetSprite(sprite);
    i->SetNativeSize();
}

}  // namespace

void WeaponTypeManager::Start() {
    // The click handlers capture a handle instead of `this`, so a click that arrives after the
    // manager is destroyed resolves to null and does nothing.
    const km::Handle<WeaponTypeManager> me = GetHandleAs<WeaponTypeManager>();
    if (km::Button* b = btn_Riflt.Get())
        b->OnClick().Add([me] {
            if (WeaponTypeManager* m = me.Get()) m->WeaponShopInit(kRiflt);
        });
    if (km::Button* b = btn_Shotgun.Get())
        b->OnClick().Add([me] {
            if (WeaponTypeManager* m = me.Get()) m->WeaponShopInit(kShotgun);
        });
    if (Global::isCnVersion()) {
        GiveCnSprite(changeBullet, changeBullet_CN);
        GiveCnSprite(bulletSpeed, bulletSpeed_CN);
        GiveCnSprite(sightDistance, sightDistance_CN);
        GiveCnSprite(chamberCapacity, chamberCapacity_CN);
        GiveCnSprite(AttackRange, AttackRange_CN);
    }
}

// Sniper shares the rifle tab, so the shop's weaponType becomes Riflt for both and typeList never
// gets a Sniper entry from here. The stat set and weaponType are settled before the routine
// starts, because the routine clicks a cell and the shop should already be on the right type by
// then. An unsupported type returns before anything changes.
void WeaponTypeManager::WeaponShopInit(int32_t type) {
    int32_t tab = 0;
    if (type == kRiflt || type == kSniper) {
        PropertiesShow(true);
        tab = kRiflt;
    } else if (type == kShotgun) {
        PropertiesShow(false);
        tab = kShotgun;
    } else {
        if (*TypeName(type)) km::Log::Errorf("can not found this type weapon{}", TypeName(type));
        return;
    }
    if (WeaponShopPanel* shop = shopPanel.Get()) shop->weaponType = tab;
    km::Routines::Start(GetGameObject(), SetWeaponType(tab), "SetWeaponType");
}

void WeaponTypeManager::PropertiesShow(bool isRifle) {
    SetActive(rifleProperties, isRifle);
    SetActive(riflePropertiesTxt, isRifle);
    SetActive(shotGunProperties, !isRifle);
    SetActive(shotGunPropertiesTxt, !isRifle);
}

// Switches all four looks off first, so whatever was lit before, exactly one tab ends up selected
// and the other unselected. For Shotgun that leaves select_ShotGun and go_Riflt on.
void WeaponTypeManager::SetClickBg(int32_t type) {
    for (const auto* h : {&go_Riflt, &select_Riflt, &go_ShotGun, &select_ShotGun})
        SetActive(*h, false);
    if (type == kRiflt || type == kSniper) {
        SetActive(select_Riflt, true);
        SetActive(go_ShotGun, true);
    } else if (type == kShotgun) {
        SetActive(select_ShotGun, true);
        SetActive(go_Riflt, true);
    }
}

// Works on preType, so it has to run before preType takes the new tab. On the very first opening
// preType has no entry in typeList and nothing is hidden.
void WeaponTypeManager::SetDisable() {
    const auto it = typeList.find(preType);
    if (it == typeList.end()) return;
    for (const km::Handle<km::GameObject>& cell : it->second)
        SetActive(cell, false);
}

// May return null, when the order is empty or the fallback cell does not exist, so callers check
// the result. A handle in itemDic whose cell is gone counts as no cell and falls through to the
// first of the order.
WeaponItemUI* WeaponTypeManager::InUseCell(int32_t type, bool& inUse) {
    const int32_t id = corvane::Player::instance().GetWeaponInUse(type);
    inUse = false;
    if (const auto it = itemDic.find(id); it != itemDic.end())
        if (WeaponItemUI* cell = it->second.Get()) {
            inUse = true;
            return cell;
        }
    const std::vector<int32_t>& order = WeaponShowContrl::ShowOrder(type);
    if (order.empty()) return nullptr;
    // An id of -1 means no weapon of the type is in use, which is an ordinary case and is not
    // logged.
    if (id != -1)
        km::Log::Errorf("WeaponTypeManager: weapon in use {} of type {} has no cell; selecting {}", id, type,
                        order.front());
    const auto it = itemDic.find(order.front());
    return it == itemDic.end() ? nullptr : it->second.Get();
}

// Everything up to the reveal loop runs without a wait, so building, selecting and hiding the old
// tab happen in one go; only the reveal is spread over frames.
km::Routine WeaponTypeManager::SetWeaponType(int32_t type) {
    if (preType == type) co_return;
    SetClickBg(type);
    SetDisable();
    const auto found = typeList.find(type);
    // An empty list counts as not built. If the template failed to load, the tab stays empty and a
    // later opening tries the load again.
    if (found == typeList.end() || found->second.empty()) {
        const std::vector<int32_t>& order = WeaponShowContrl::ShowOrder(type);
        // This reference stays valid while other tabs are added, because a std::map does not move
        // its elements. It is not used past a wait, where OnDestroy could have cleared the map.
        std::vector<km::Handle<km::GameObject>>& list = typeList[type];
        list.clear();
        using Qel::Loader::ResCacheMode;
        // The cast gives null both for a failed load and for a resource that is not a template.
        // Either case is logged, and the loop below then runs over an empty list.
        const auto tmpl = std::dynamic_pointer_cast<const km::Template>(
            Qel::Loader::ResLoaderMgr::Instance().Load(std::string(ResourcePaths::Weapon_Item), "",
                                                       ResCacheMode::No_Cache | ResCacheMode::Template));
        if (!tmpl) km::Log::Errorf("WeaponTypeManager: no cell template {}", ResourcePaths::Weapon_Item);
        for (const int32_t id : tmpl ? order : std::vector<int32_t>{}) {
            km::GameObject* obj = km::Instantiate(*tmpl);
            if (!obj) continue;
            // Hidden before it is placed under `content`, so no cell shows ahead of its turn in
            // the reveal.
            obj->SetActive(false);
            obj->SetName(std::to_string(id));
            if (km::GameObject* parent = content.Get())
                obj->GetTransform().SetParent(&parent->GetTransform(), false);
            // The object is listed even when it lacks a WeaponItemUI: it is still revealed, hidden
            // and destroyed with the tab, but itemDic has no entry for it and it cannot be
            // selected by id.
            list.push_back(obj->GetHandle());
            WeaponItemUI* cell = obj->GetComponent<WeaponItemUI>();
            if (!cell) continue;
            // The id, shop and type are filled in, and the cell is registered, before
            // InitializeData, because the cell in use selects itself during that call and needs
            // its shop by then.
            cell->weaponId = id;
            cell->weaponShop = shopPanel;
            cell->weaponType = type;
            itemDic[id] = cell->GetHandleAs<WeaponItemUI>();
            cell->InitializeData();
        }
        bool inUse = false;
        WeaponItemUI* cell = InUseCell(type, inUse);
        // A cell in use has already selected itself in InitializeData, so only the fallback cell
        // is clicked and recorded here.
        if (cell && !inUse) {
            cell->OnClick();
            if (WeaponShopPanel* shop = shopPanel.Get())
                shop->currEquiped[type] = cell->GetHandleAs<WeaponItemUI>();
        }
    } else {
        InitWeaponModel(type);
    }
    // Reveal one cell per frame. The list is looked up again after each wait: the manager may
    // have been told to drop its cells meanwhile.
    for (size_t i = 0;; ++i) {
        const auto it = typeList.find(type);
        // The size is read afresh on each pass. With three cells, i = 0, 1 and 2 each show one and
        // wait a frame, and i = 3 ends the loop; a cleared typeList ends it earlier.
        if (it == typeList.end() || i >= it->second.size()) break;
        SetActive(it->second[i], true);
        co_await km::WaitSeconds{0.0};
    }
    // Written last, since the reopening check and SetDisable above both needed the previous tab.
    preType = type;
}

// The model goes before the click, because selecting a cell puts up a new one. A tab that was
// never built is left alone.
void WeaponTypeManager::InitWeaponModel(int32_t type) {
    if (!typeList.contains(type)) return;
    if (WeaponShopPanel* shop = shopPanel.Get()) shop->DestroyModel();
    bool inUse = false;
    if (WeaponItemUI* cell = InUseCell(type, inUse)) cell->OnClick();
}

// Matches the exact type, so asking for Riflt leaves out Sniper rows although both share a tab.
// Without loaded tables the result is empty.
std::vector<int32_t> WeaponTypeManager::GetTypeWeapons(int32_t type) {
    std::vector<int32_t> ids;
    const corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return ids;
    for (const corvane::WeaponDefine& row : tables->Weapon)
        if (row.isCommon > 0 && row.weaponType == type) ids.push_back(row.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The cells sit under `content`, not under this component, so they are destroyed explicitly; those
// already gone resolve to null and are skipped. Emptying typeList also makes a waiting reveal loop
// find no entry and stop.
void WeaponTypeManager::OnDestroy() {
    itemDic.clear();
    for (auto& [type, list] : typeList) {
        for (const km::Handle<km::GameObject>& cell : list)
            if (km::GameObject* o = cell.Get()) km::GameObject::Destroy(o);
        list.clear();
    }
    typeList.clear();
}

// Registers the template's references only. typeList, itemDic and preType are left out because
// they are built up at run time.
KM_COMPONENT(WeaponTypeManager, "WeaponTypeManager", km::Field("shopPanel", &WeaponTypeManager::shopPanel),
             km::Field("btn_Riflt", &WeaponTypeManager::btn_Riflt),
             km::Field("btn_Shotgun", &WeaponTypeManager::btn_Shotgun),
             km::Field("go_Riflt", &WeaponTypeManager::go_Riflt),
             km::Field("select_Riflt", &WeaponTypeManager::select_Riflt),
             km::Field("go_ShotGun", &WeaponTypeManager::go_ShotGun),
             km::Field("select_ShotGun", &WeaponTypeManager::select_ShotGun),
             km::Field("content", &WeaponTypeManager::content),
             km::Field("rifleProperties", &WeaponTypeManager::rifleProperties),
             km::Field("riflePropertiesTxt", &WeaponTypeManager::riflePropertiesTxt),
             km::Field("shotGunProperties", &WeaponTypeManager::shotGunProperties),
             km::Field("shotGunPropertiesTxt", &WeaponTypeManager::shotGunPropertiesTxt),
             km::Field("changeBullet", &WeaponTypeManager::changeBullet),
             km::Field("bulletSpeed", &WeaponTypeManager::bulletSpeed),
             km::Field("sightDistance", &WeaponTypeManager::sightDistance),
             km::Field("chamberCapacity", &WeaponTypeManager::chamberCapacity),
             km::Field("AttackRange", &WeaponTypeManager::AttackRange),
             km::Field("changeBullet_CN", &WeaponTypeManager::changeBullet_CN),
             km::Field("bulletSpeed_CN", &WeaponTypeManager::bulletSpeed_CN),
             km::Field("sightDistance_CN", &WeaponTypeManager::sightDistance_CN),
             km::Field("chamberCapacity_CN", &WeaponTypeManager::chamberCapacity_CN),
             km::Field("AttackRange_CN", &WeaponTypeManager::AttackRange_CN));
