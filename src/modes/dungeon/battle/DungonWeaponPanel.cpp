/*
 * Lays out a cell's weapon offers as copies of one template, keeps track of the chosen copy, and
 * on taking hands its weapon to DungonManager. OnInitData has to run first: it fills slots_
 * through InitPos, and the copies are then placed from those slots. rewardItems and slots_ are
 * read with the same index, and the slots stay the fixed rest positions from which OnSelectWeapon
 * works out each new arrangement. OnClickGet and OnClose both end by destroying the panel, so the
 * work that outlives it carries its own data.
 */
#include "modes/dungeon/battle/DungonWeaponPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/dungeon/battle/DungonWeaponItem.h"
#include "ui/UIGetItem.h"
#include "ui/UIGetTips.h"
#include "ui/list/GridSlots.h"

namespace {

void PlayButton() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
}

// Passes null through, so the caller can hand over the result of a handle without testing it
// first.
km::RectTransform* RectOf(DungonWeaponItem* item) {
    return item ? item->GetGameObject()->GetComponent<km::RectTransform>() : nullptr;
}

}  // namespace

void DungonWeaponPanel::OnInitData(int32_t cellIndex) {
    mCellIndex = cellIndex;
    // The click callbacks hold a handle instead of `this`: a click that comes after the panel is
    // gone finds null and does nothing.
    const km::Handle<DungonWeaponPanel> me = GetHandleAs<DungonWeaponPanel>();
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (DungonWeaponPanel* p = me.Get()) p->OnClose();
        });
    if (km::Button* b = btnGet.Get()) {
        b->OnClick().Add([me] {
            if (DungonWeaponPanel* p = me.Get()) p->OnClickGet();
        });
        // Set before the test for an empty offer, because that early return never reaches
        // SetTakeOn and the button would otherwise stay clickable.
        b->interactable = false;
    }
    const std::vector<const corvane::WeaponDefine*> offers =
        DungonManager::Instance().GetRewardWeapons(cellIndex);
    if (offers.empty()) return;
    km::GameObject* source = goItem.Get();
    if (source) source->SetActive(false);
    SetTakeOn(false);
    // The slots must exist before the loop below, since SlotPosition would answer (0, 0) for each
    // copy without them.
    InitPos(static_cast<int32_t>(offers.size()));
    if (!source) return;
    const km::Transform& t = source->GetTransform();
    const km::RectTransform* first =
        t.GetChildCount() > 0 ? t.GetChild(0)->GetGameObject()->GetComponent<km::RectTransform>() : nullptr;
    // The width is measured on the template's first child, not on its root. Without such a child
    // it is 0, so offsetX is 0 too and the neighbours of a chosen item stay in their slots.
    goItemWidth = first ? first->GetRect().width : 0.0f;
    // Half of the width that the chosen item gains. With a width of 136 and a ratio of 1.2 the
    // item grows by 27.2, so offsetX is 13.6 for each side.
    offsetX = goItemWidth * (ratio - 1.0f) * 0.5f;
    for (size_t k = 0; k < offers.size(); ++k) {
        km::GameObject* obj = km::Instantiate(*source, source->GetTransform().GetParent());
        // A copy that could not be made is skipped and the remaining offers are still laid out.
        if (!obj) continue;
        obj->SetName(std::to_string(offers[k]->id));
        if (km::RectTransform* rect = obj->GetComponent<km::RectTransform>())
            rect->SetAnchoredPosition(SlotPosition(k));
        DungonWeaponItem* item = obj->GetComponent<DungonWeaponItem>();
        if (item) {
            item->InitData(*offers[k]);
            rewardItems.push_back(item->GetHandleAs<DungonWeaponItem>());
        }
        // Shown only after name, position and weapon data are set, so a copy does not appear half
        // filled.
        obj->SetActive(true);
    }
}

void DungonWeaponPanel::InitPos(int32_t count) {
    km::RectTransform* content = mTransContent.Get();
    km::GameObject* marker = goPos.Get();
    if (!content || !marker) return;
    // A marker that is missing still adds an empty handle, which keeps the later slots at their
    // own index.
    for (km::RectTransform* rect :
         GridSlots::Place(*content, *marker, count, columnCount, spacingX, spacingY, heightY))
        slots_.push_back(rect ? rect->GetHandleAs<km::RectTransform>() : km::Handle<km::RectTransform>{});
}

glm::vec2 DungonWeaponPanel::SlotPosition(size_t index) const {
    const km::RectTransform* rect = index < slots_.size() ? slots_[index].Get() : nullptr;
    return rect ? rect->GetAnchoredPosition() : glm::vec2(0.0f);
}

// Switches clicking and look together. Without a CanvasGroup on the button only the clicking
// changes.
void DungonWeaponPanel::SetTakeOn(bool on) {
    km::Button* b = btnGet.Get();
    if (!b) return;
    b->interactable = on;
    if (km::CanvasGroup* group = b->GetGameObject()->GetComponent<km::CanvasGroup>())
        group->alpha = on ? 1.0f : kTakeOffAlpha;
}

void DungonWeaponPanel::OnSelectWeapon(DungonWeaponItem* item) {
    if (!item || rewardItems.empty()) return;
    // Handles of destroyed items resolve to null and cannot match, because `item` was checked
    // above.
    const auto chosen =
        std::find_if(rewardItems.begin(), rewardItems.end(),
                     [item](const km::Handle<DungonWeaponItem>& h) { return h.Get() == item; });
    if (chosen == rewardItems.end()) return;
    // Has to be tested before curSelectItem is assigned: an empty handle here means that this is
    // the first choice, and later choices leave the button as it is.
    if (!curSelectItem.Get()) SetTakeOn(true);
    curSelectItem = *chosen;
    const size_t at = static_cast<size_t>(chosen - rewardItems.begin());
    for (size_t k = 0; k < rewardItems.size(); ++k) {
        DungonWeaponItem* each = rewardItems[k].Get();
        km::RectTransform* rect = RectOf(each);
        if (!each || !rect) continue;
        // Starts from the slot and not from the item's current position, so shifts do not add up
        // when the choice changes. With three items and index 1 chosen, item 0 goes to its slot
        // minus offsetX, item 2 to its slot plus offsetX, and item 1 stays in its slot and is
        // scaled.
        glm::vec2 pos = SlotPosition(k);
        float scale = 1.0f;
        if (k == at)
            scale = ratio;
        else
            pos.x += k > at ? offsetX : -offsetX;
        rect->GetTransform().SetLocalScale(glm::vec3(scale));
        rect->SetAnchoredPosition(pos);
        each->SelectWeapon(k == at);
    }
}

void DungonWeaponPanel::OnClickGet() {
    PlayButton();
    if (DungonWeaponItem* item = curSelectItem.Get()) {
        const int32_t weapon = item->weaponID;
        // Read before FinishGunFactoryCell, which moves the stand to this cell. Read afterwards,
        // the broadcast would no longer carry the previous cell.
        const int32_t pre = corvane::Player::instance().GetDungonStandInfoID();
        DungonManager::Instance().FinishGunFactoryCell(weapon, mCellIndex);
        km::Messenger::Broadcast<int32_t, int32_t>(DungonManager::REFRESH_DUNGON_CELL, mCellIndex, pre);
        // Captures the weapon id by value, because the tip may call this after the panel and its
        // items have been destroyed.
        auto joined = [weapon] {
            km::Messenger::Broadcast<int32_t>(DungonManager::ADD_DUNGON_OWN_GUN, weapon);
        };
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIGetTips));
        if (UIGetTips* tips = obj ? obj->GetComponent<UIGetTips>() : nullptr) {
            tips->maxCount = 1;
            tips->InitPos(1);
            tips->OnInitWeapon(UIGetItem(1, weapon, UIGetTips::GetItemType::Other));
            tips->OnComplete = joined;
        } else {
            // Without the tip the gun still joins the strip.
            joined();
        }
    }
    km::GameObject::Destroy(GetGameObject());
}

void DungonWeaponPanel::OnClose() {
    PlayButton();
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(DungonWeaponPanel, "DungonWeaponPanel", km::Field("goPos", &DungonWeaponPanel::goPos),
             km::Field("mTransContent", &DungonWeaponPanel::mTransContent),
             km::Field("goItem", &DungonWeaponPanel::goItem), km::Field("btnGet", &DungonWeaponPanel::btnGet),
             km::Field("btnClose", &DungonWeaponPanel::btnClose),
             km::Field("mCellIndex", &DungonWeaponPanel::mCellIndex),
             km::Field("ratio", &DungonWeaponPanel::ratio), km::Field("heightY", &DungonWeaponPanel::heightY),
             km::Field("spacingX", &DungonWeaponPanel::spacingX),
             km::Field("itemWidth", &DungonWeaponPanel::itemWidth),
             km::Field("spacingY", &DungonWeaponPanel::spacingY),
             km::Field("columnCount", &DungonWeaponPanel::columnCount),
             km::Op("OnClickGet", &DungonWeaponPanel::OnClickGet),
             km::Op("OnClose", &DungonWeaponPanel::OnClose));
