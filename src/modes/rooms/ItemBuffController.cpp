/*
 * Runs an item slot and the tip it opens. A click on the slot creates the tip next to it and
 * disables the slot's button; closing the tip enables the button again through the handle that
 * SetItemDesc stored. InitData has to give the slot a positive item id before clicks have an
 * effect. Objects are reached through handles that are resolved at each use, so a missing image,
 * button or slot is skipped.
 */
#include "modes/rooms/ItemBuffController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteAsset.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/uifx/TweenCanvasAlpha.h"
#include "frame/util/TarvoUtils.h"
#include "ui/UIManager.h"

namespace {

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

void ItemBuffController::Awake() {
    if (km::Button* b = itemBtn.Get()) {
        // The listener captures a handle instead of this, so a click that arrives after the
        // component is gone does nothing.
        const km::Handle<ItemBuffController> me = GetHandleAs<ItemBuffController>();
        b->OnClick().Add([me] {
            if (ItemBuffController* slot = me.Get()) slot->OnClickBtn();
        });
    }
    Show(level1, false);
    Show(level2, false);
}

void ItemBuffController::InitData(int32_t itemId, const std::string& icon, int32_t level, bool showEffect) {
    // Returning before the id is stored means that a new slot keeps id 0, which OnClickBtn
    // ignores, and a used slot keeps its former item.
    if (icon.empty()) return;
    // The id is kept even when the atlas does not load, so the slot can still open its tip without
    // an icon.
    mItemId = itemId;
    if (const auto atlas = km::Resources::Load<km::AtlasAsset>(std::string(kAtlasPath))) {
        if (km::Image* img = itemIcon.Get()) {
            img->SetSprite(km::AssetPayload<km::Sprite>::From(atlas->GetSprite(icon)));
            if (showEffect) {
                km::GameObject* o = img->GetGameObject();
                km::Tweens::Sequence(km::TweenTarget(o))
                    .Append(km::Tweens::Scale(o, glm::vec3(1.2f), 0.3))
                    .Append(km::Tweens::Scale(o, glm::vec3(1.0f), 0.3));
            }
        }
    }
    if (level == 1) {
        Show(level1, true);
        Show(level2, false);
    } else if (level == 2) {
        Show(level1, false);
        Show(level2, true);
    }
}

void ItemBuffController::OnClickBtn() {
    if (mItemId <= 0) return;
    km::Transform& me = GetTransform();
    // For a slot at local (50, 20, 0) with the vertical offset (100, -80, 0), pos is (150, -60,
    // 0); a parent at local y 200 then makes it (150, 140, 0).
    glm::vec3 pos = (UIManager::isHorizontalVersion ? mTipsOffset_h : mTipsOffset_v) + me.GetLocalPosition();
    km::Transform* parent = me.GetParent();
    if (parent) pos.y += parent->GetLocalPosition().y;
    // The tip hangs under the grandparent, or gets a null parent when the slot has no parent.
    // Passing this lets the tip find the slot again when it closes.
    ItemTipsController::ShowItemTips(mItemId, parent ? parent->GetParent() : nullptr, pos, this);
    if (km::Button* b = itemBtn.Get()) b->interactable = false;
}

void ItemTipsController::Awake() {
    if (km::Button* b = maskBtn.Get()) {
        const km::Handle<ItemTipsController> me = GetHandleAs<ItemTipsController>();
        b->OnClick().Add([me] {
            if (ItemTipsController* tip = me.Get()) tip->OnclickClose();
        });
    }
}

ItemTipsController* ItemTipsController::ShowItemTips(int32_t /*itemID*/, km::Transform* parentTrans,
                                                     const glm::vec3& pos, ItemBuffController* itemBuff) {
    km::GameObject* obj = tarvo::Utils::CreateGameObjectWithName(kPath, parentTrans, pos);
    if (!obj) return nullptr;
    ItemTipsController* tip = obj->GetComponent<ItemTipsController>();
    // A clone without an ItemTipsController stays in the scene, but the caller gets null.
    if (tip) tip->SetItemDesc(0, itemBuff);
    return tip;
}

void ItemTipsController::SetItemDesc(int32_t /*languageID*/, ItemBuffController* itemBuff) {
    // A null slot stores an empty handle, and OnclickClose then only removes the tip.
    mItemBuff = itemBuff ? itemBuff->GetHandleAs<ItemBuffController>() : km::Handle<ItemBuffController>{};
}

void ItemTipsController::OnclickClose() {
    // The slot may have been destroyed while the tip was open; the handle then gives null and the
    // tip still closes.
    if (ItemBuffController* slot = mItemBuff.Get())
        if (km::Button* b = slot->itemBtn.Get()) b->interactable = true;
    km::GameObject::Destroy(GetGameObject());
}

void ItemBuffTips::Awake() {
    if (km::GameObject* o = tips.Get())
        if (km::RectTransform* r = km::GetRectTransform(o)) r->SetAnchoredPosition({0.0f, -100.0f});
}

KM_COMPONENT(ItemBuffController, "ItemBuffController", km::Field("itemIcon", &ItemBuffController::itemIcon),
             km::Field("level1", &ItemBuffController::level1),
             km::Field("level2", &ItemBuffController::level2),
             km::Field("itemBtn", &ItemBuffController::itemBtn),
             km::Field("mItemId", &ItemBuffController::mItemId),
             km::Field("mTipsOffset_v", &ItemBuffController::mTipsOffset_v),
             km::Field("mTipsOffset_h", &ItemBuffController::mTipsOffset_h),
             km::Op("OnClickBtn", &ItemBuffController::OnClickBtn));
// mItemBuff is not registered as a field, because SetItemDesc sets it for each opened tip.
KM_COMPONENT(ItemTipsController, "ItemTipsController", km::Field("maskBtn", &ItemTipsController::maskBtn),
             km::Field("bg", &ItemTipsController::bg), km::Field("message", &ItemTipsController::message),
             km::Op("OnclickClose", &ItemTipsController::OnclickClose));
KM_COMPONENT(ItemBuffTips, "ItemBuffTips", km::Field("itemBuff", &ItemBuffTips::itemBuff),
             km::Field("buffText", &ItemBuffTips::buffText), km::Field("tips", &ItemBuffTips::tips),
             km::Field("tweenalpha", &ItemBuffTips::tweenalpha),
             km::Field("tipsStopTime", &ItemBuffTips::tipsStopTime));
