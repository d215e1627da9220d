/*
 * Takes each got item through a chain of deferred steps: show it and play its pop-up clip, wait
 * out the clip, fly it to an end point, then count the arrival. Two counters tie the chain
 * together: tempIndex advances when an item is requested and picks its slot, while curindex
 * advances when one arrives and lets Update close the overlay. Slots must be laid out before
 * copies are shown, because their positions are read at that moment. The deferred steps keep
 * handles and look up the overlay and the item again, since either may be gone by then.
 */
#include "ui/UIGetTips.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/tables/DataManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteAsset.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundManager.h"
#include "shooting/hud/WeaponBarRes.h"
#include "ui/UIGetItem.h"
#include "ui/list/GridSlots.h"

namespace {

using Type = UIGetTips::GetItemType;

// A hundred full turns. Spread over 30 s that averages 1200 degrees a second, over 50 s it
// averages 720.
constexpr double kSpinDegrees = -36000.0;

// Gives null for a null object or an index past the last child, so lookups can be chained without
// further checks; index must not be negative.
km::Transform* Child(km::GameObject* obj, int index) {
    if (!obj) return nullptr;
    km::Transform& t = obj->GetTransform();
    return index < t.GetChildCount() ? t.GetChild(index) : nullptr;
}

// Child 0 of an item: the pop-up animation and the parent of the icon and count texts.
km::Transform* Body(km::GameObject* item) {
    return Child(item, 0);
}

// Reaches two levels down, to a child of the item's child 0, and gives null as soon as either
// level is missing.
km::Transform* Part(km::GameObject* item, int index) {
    km::Transform* body = Body(item);
    return body && index < body->GetChildCount() ? body->GetChild(index) : nullptr;
}

void PlaySound(Qel::Sound::SoundEnum se) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
}

}  // namespace

// Hides the three templates that are only copied, and also the bullet item, which is later shown
// itself instead of a copy.
void UIGetTips::Awake() {
    for (const km::Handle<km::GameObject>* h : {&goBulletItem, &goWeaponItem, &goMateItem, &goWeapon})
        if (km::GameObject* o = h->Get()) o->SetActive(false);
}

void UIGetTips::Update() {
    // The first test keeps the overlay open while maxCount is still 0 and nothing has arrived.
    // With maxCount 3, two arrivals leave it open and the third closes it.
    if (curindex > 0 && curindex >= maxCount) {
        if (OnComplete) {
            // Moved out and cleared before the call, so the callback runs once and can touch
            // OnComplete without destroying the function that is running.
            std::function<void()> done = std::move(OnComplete);
            OnComplete = nullptr;
            done();
        }
        km::GameObject::Destroy(GetGameObject());
    }
}

void UIGetTips::OnDestroy() {
    ltd.Kill();
}

void UIGetTips::InitPos(int32_t count) {
    km::RectTransform* content = mTransContent.Get();
    km::GameObject* marker = goPos.Get();
    if (!content || !marker) return;
    GridSlots::Place(*content, *marker, count, columnCount, spacingX, spacingY, heightY);
}

glm::vec2 UIGetTips::ToLocal(const glm::vec2& screen) const {
    glm::vec2 local(0.0f);
    const auto* rect = GetGameObject()->GetComponent<km::RectTransform>();
    if (!rect || !km::RectUtility::ScreenPointToLocalPoint(*rect, screen, nullptr, local))
        return {0.0f, 0.0f};
    return local;
}

// The index counts the content's children from 0. An index outside them, or a missing content,
// gives (0, 0), so an item without a marker is still shown.
glm::vec2 UIGetTips::SlotPosition(int32_t index) const {
    km::RectTransform* content = mTransContent.Get();
    if (!content || index < 0 || index >= content->GetTransform().GetChildCount()) return {0.0f, 0.0f};
    auto* rect = content->GetTransform().GetChild(index)->GetGameObject()->GetComponent<km::RectTransform>();
    return rect ? rect->GetAnchoredPosition() : glm::vec2(0.0f);
}

// A null item or a missing part changes nothing, which lets OnInIt call this before it checks that
// the copy exists.
void UIGetTips::SetIcon(km::GameObject* item, const km::SpriteRef& sprite) {
    if (km::Transform* icon = Part(item, 1))
        if (auto* image = icon->GetGameObject()->GetComponent<km::Image>()) image->SetSprite(sprite);
}

void UIGetTips::SetCountText(km::GameObject* item, int child, const std::string& text) {
    if (km::Transform* t = Part(item, child))
        if (auto* label = t->GetGameObject()->GetComponent<km::Text>()) label->SetText(text);
}

// Returns the seconds the caller must wait before starting the flight. Without a clip player on
// child 0 that is 0, so the flight is scheduled with no delay.
float UIGetTips::Present(km::GameObject* item) {
    item->SetActive(true);
    float length = 0.0f;
    if (km::Transform* body = Body(item))
        if (auto* player = body->GetGameObject()->GetComponent<km::ClipPlayer>()) {
            length = player->GetStateLength(kPopClip);
            player->Play(kPopClip);
        }
    if (curindex == 0) PlaySound(Qel::Sound::SoundEnum::SE_SCORE_SHOW);
    return length;
}

// Ends one item's flight and raises curindex, the only thing Update waits for. The sound test
// comes first because the count changes below.
void UIGetTips::Arrived(km::GameObject* item, bool copied) {
    if (curindex == 0) PlaySound(Qel::Sound::SoundEnum::SE_RESULT_TROPHY);
    const km::Handle<UIGetTips> me = GetHandleAs<UIGetTips>();
    if (copied) {
        km::GameObject::Destroy(item);
        ++curindex;
        return;
    }
    const km::Handle<km::GameObject> obj = item->GetHandle();
    // The bullet item counts only once its shrink has ended; counted sooner, a last item could see
    // the overlay destroyed around it before the shrink was over.
    km::Tweens::Scale(item, glm::vec3(0.0f), 0.1).OnComplete([me, obj] {
        km::GameObject::Destroy(obj.Get());
        if (UIGetTips* tips = me.Get()) ++tips->curindex;
    });
}

void UIGetTips::OnInIt(const UIGetItem& item, const glm::vec2& endPos_bullet, const glm::vec2& endPos_Weapon,
                       const glm::vec2& endPos_Mate) {
    // Raised before the type is looked at, so each call uses up a slot, bullets included. Starting
    // from -1, a bullet item first and a weapon piece second leave the piece in slot index 1.
    ++tempIndex;
    glm::vec2 end(0.0f);
    km::GameObject* shown = nullptr;
    bool copied = true;
    switch (item.type) {
        case Type::AddWeaponEquipment:
            if (km::GameObject* t = goWeaponItem.Get()) shown = km::Instantiate(*t);
            SetIcon(shown, GetWeaponIcon(item.itemId));
            end = endPos_Weapon;
            break;
        case Type::AddMateEquipment:
            if (km::GameObject* t = goMateItem.Get()) shown = km::Instantiate(*t);
            SetIcon(shown, GetMateEquipmentOIcon(item.itemId));
            end = endPos_Mate;
            break;
        case Type::AddBullet:
            shown = goBulletItem.Get();
            // Keeps the single bullet object out of the slots and out of the spin, and makes
            // Arrived shrink it before destroying it.
            copied = false;
            SetCountText(shown, 2, "+" + std::to_string(item.count));
            end = endPos_bullet;
            if (shown) shown->GetTransform().SetParent(&GetGameObject()->GetTransform(), false);
            break;
        case Type::Other:
            // Nothing is scheduled for such an item, so it never raises curindex and must not be
            // included in maxCount.
            return;  // no presentation
    }
    if (!shown) return;
    end = ToLocal(end);
    if (copied) {
        // Parented before it is placed, because an anchored position is relative to the parent.
        shown->GetTransform().SetParent(&GetGameObject()->GetTransform(), false);
        if (auto* rect = shown->GetComponent<km::RectTransform>())
            rect->SetAnchoredPosition(SlotPosition(tempIndex));
    }
    const float d = Present(shown);
    const km::Handle<UIGetTips> me = GetHandleAs<UIGetTips>();
    const km::Handle<km::GameObject> obj = shown->GetHandle();
    corvane::Game::DelayedCall(
        [me, obj, end, copied] {
            km::GameObject* o = obj.Get();
            if (!me.Get() || !o) return;
            if (copied) {
                km::Tweens::RotateAroundLocal(o, {0.0f, 0.0f, 1.0f}, static_cast<float>(kSpinDegrees), 30.0)
                    .SetLoops(-1);
                // The move below takes 0.2 s and Arrived destroys the copy at its end, so this
                // shrink is still under way when the copy vanishes. The endless spin ends with the
                // copy as well.
                km::Tweens::Scale(o, glm::vec3(0.0f), 0.5);
            }
            km::UiTweens::AnchorPos(o->GetComponent<km::RectTransform>(), end, 0.2)
                .OnComplete([me, obj, copied] {
                    UIGetTips* tips = me.Get();
                    if (tips && obj.Get()) tips->Arrived(obj.Get(), copied);
                });
        },
        d, this);
}

// Follows the same chain as OnInIt and shares its slot counter, so both kinds of item can be
// mixed. The end point comes from the overlay's own target object and stays (0, 0) without one.
void UIGetTips::OnInitWeapon(const UIGetItem& item) {
    ++tempIndex;
    km::GameObject* t = goWeapon.Get();
    km::GameObject* shown = t ? km::Instantiate(*t) : nullptr;
    if (!shown) return;
    SetIcon(shown, GetWeaponIcon(item.itemId));
    SetCountText(shown, 3, kWeaponCount);
    glm::vec2 end(0.0f);
    if (km::RectTransform* target = weaponEndPos.Get()) {
        const glm::vec3 world = target->GetTransform().GetPosition();
        end = ToLocal({world.x, world.y});
    }
    shown->GetTransform().SetParent(&GetGameObject()->GetTransform(), false);
    if (auto* rect = shown->GetComponent<km::RectTransform>())
        rect->SetAnchoredPosition(SlotPosition(tempIndex));
    const float d = Present(shown);
    const km::Handle<UIGetTips> me = GetHandleAs<UIGetTips>();
    const km::Handle<km::GameObject> obj = shown->GetHandle();
    corvane::Game::DelayedCall(
        [me, obj, end] {
            km::GameObject* o = obj.Get();
            if (!me.Get() || !o) return;
            km::Tweens::RotateAroundLocal(o, {0.0f, 0.0f, 1.0f}, static_cast<float>(kSpinDegrees), 50.0)
                .SetLoops(-1);
            km::Tweens::Scale(o, glm::vec3(0.0f), 0.8);
            km::UiTweens::AnchorPos(o->GetComponent<km::RectTransform>(), end, 0.5).OnComplete([me, obj] {
                UIGetTips* tips = me.Get();
                if (tips && obj.Get()) tips->Arrived(obj.Get(), true);
            });
        },
        d, this);
}

km::SpriteRef UIGetTips::GetWeaponIcon(int32_t id) {
    return WeaponBar::SpriteOf(WeaponBar::DiagramPath(id));
}

// The atlas is loaded on first use and kept for later items; after a failed load the pointer stays
// null and the next call tries again. An id without a table row gives a null sprite.
km::SpriteRef UIGetTips::GetMateEquipmentOIcon(int32_t id) {
    if (!mSpriteAtlas) mSpriteAtlas = km::Resources::Load<km::AtlasAsset>(kAtlasPath);
    if (!mSpriteAtlas) return nullptr;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::MateEquipmentDefine* row = tables ? tables->GetMateEquipmentByID(id) : nullptr;
    if (!row) return nullptr;
    return km::AssetPayload<km::Sprite>::From(mSpriteAtlas->GetSprite(row->iconName));
}

// The running state (curindex, tempIndex, OnComplete, ltd and mSpriteAtlas) is not registered
// here.
KM_COMPONENT(UIGetTips, "UIGetTips", km::Field("Icon", &UIGetTips::Icon),
             km::Field("icon_bullet", &UIGetTips::icon_bullet),
             km::Field("icon_equipment", &UIGetTips::icon_equipment),
             km::Field("bullet_bg", &UIGetTips::bullet_bg),
             km::Field("equipment_bg", &UIGetTips::equipment_bg), km::Field("bg", &UIGetTips::bg),
             km::Field("goBulletItem", &UIGetTips::goBulletItem),
             km::Field("goWeaponItem", &UIGetTips::goWeaponItem),
             km::Field("goMateItem", &UIGetTips::goMateItem), km::Field("goWeapon", &UIGetTips::goWeapon),
             km::Field("maxCount", &UIGetTips::maxCount),
             km::Field("mTransContent", &UIGetTips::mTransContent), km::Field("goPos", &UIGetTips::goPos),
             km::Field("weaponEndPos", &UIGetTips::weaponEndPos), km::Field("heightY", &UIGetTips::heightY),
             km::Field("spacingX", &UIGetTips::spacingX), km::Field("itemWidth", &UIGetTips::itemWidth),
             km::Field("spacingY", &UIGetTips::spacingY), km::Field("columnCount", &UIGetTips::columnCount));
