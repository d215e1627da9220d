/*
 * Shows what is left of one fruit goal and flies a copy of the fruit picture from the hit point to
 * the slot when a matching target dies. Init binds the goal, the camera and the root the copies
 * fly under; the death event then leads through OnTargetDead to PlayerAnim, whose last step calls
 * UpdateLeftNum. The number therefore changes when a copy lands, not at the kill. Init has to run
 * before a death can have an effect, since without a goal the event is dropped.
 */
#include "ui/hud/UIFruit.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/events/Messenger.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "frame/util/ObjectPools.h"
#include "shooting/record/ShootData.h"
#include "ui/hud/UIFruitBar.h"

namespace corvane {

namespace {

constexpr const char* kTargetDead = "TARGET_DEAD";

// The size HUD placements scale viewport points by: the canvas scaler's reference size, else the
// canvas rectangle's size.
glm::vec2 ReferenceSize(km::GameObject* inCanvas) {
    km::Canvas* canvas = inCanvas ? inCanvas->GetComponentInParent<km::Canvas>(true) : nullptr;
    if (!canvas) return glm::vec2(0.0f);
    // The root canvas is used because an inner canvas need not carry the scaler that sets the
    // reference size.
    canvas = canvas->GetRootCanvas();
    if (auto* scaler = canvas->GetGameObject()->GetComponent<km::CanvasScaler>();
        scaler && scaler->uiScaleMode == km::CanvasScaler::ScaleMode::ScaleWithScreenSize)
        return scaler->referenceResolution;
    auto* rect = canvas->GetGameObject()->GetComponent<km::RectTransform>();
    return rect ? rect->GetSize() : glm::vec2(0.0f);
}

}  // namespace

void UIFruit::Awake() {
    km::Messenger::MarkAsPermanent(kTargetDead);
    // The listener holds a handle instead of this, so an event that arrives after the slot is gone
    // does nothing.
    const km::Handle<UIFruit> self = GetHandleAs<UIFruit>();
    listener_ = km::Subscription(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
        kTargetDead, [self](TargetObject* t, const ShootResult* r) {
            if (UIFruit* f = self.Get()) f->OnTargetDead(t, r);
        }));
}

void UIFruit::Init(FruitInfoRef goal, km::Handle<km::Camera> camera, km::Handle<km::GameObject> root) {
    GetGameObject()->SetActive(true);
    uiCamera = camera;
    animRoot = root;
    info = std::move(goal);
    // The landing point is fixed here from the slot's present position, so the slot must already
    // stand in its final place; moving it later does not move animTo.
    if (km::GameObject* r = animRoot.Get())
        animTo = r->GetTransform().InverseTransformPoint(GetTransform().GetPosition());
    if (km::Text* t = leftNum.Get()) t->GetGameObject()->SetActive(true);
    if (UIFruitBar* bar = fruitBar.Get(); bar && info)
        if (km::SpriteRef sprite = bar->FindSpriteByName(info->prefabName))
            if (km::Image* image = fruit.Get()) image->SetSprite(sprite);
    UpdateLeftNum();
}

void UIFruit::UpdateLeftNum() {
    if (!info) return;
    if (km::Text* t = leftNum.Get()) t->SetText(std::to_string(GetLeftNum(*info)));
    // The tick replaces the number once and for all: completeFlag is not cleared here, and
    // OnTargetDead ignores further kills once it is set.
    if (!info->Complete()) return;
    completeFlag = true;
    if (km::Text* t = leftNum.Get()) t->GetGameObject()->SetActive(false);
    if (km::GameObject* tick = completeIcon.Get()) tick->SetActive(true);
}

void UIFruit::OnTargetDead(TargetObject* targetObject, const ShootResult* sr) {
    // completeFlag is set when a copy lands, so a matching kill while the last needed copy is
    // still in flight starts one more copy.
    if (completeFlag || !info) return;
    if (info->IsFruit(targetObject)) PlayerAnim(sr);
}

glm::vec3 UIFruit::StartPoint(const glm::vec3& world) const {
    const km::Camera* camera = uiCamera.Get();
    if (!camera) return glm::vec3(0.0f);
    const glm::vec3 v = camera->WorldToViewportPoint(world);
    const glm::vec2 size = ReferenceSize(animRoot.Get());
    // Viewport 0.5 is the middle, so the result counts from the canvas centre: v = (0.75, 0.5) on
    // a 1920 x 1080 reference gives (480, 0). This fits as long as animRoot has its origin there.
    // Without a canvas the size is zero and the copy starts at the origin.
    return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y, 0.0f};
}

km::TweenHandle UIFruit::PlayerAnim(const ShootResult* sr) {
    km::Image* picture = fruit.Get();
    km::GameObject* root = animRoot.Get();
    if (!picture || !root) return {};
    // The template is built at the first flight and kept, so later flights of this slot draw from
    // the same pool.
    if (!copyTemplate_) {
        const km::Handle<km::GameObject> original = picture->GetGameObject()->GetHandle();
        copyTemplate_ = ObjectTemplate::FromBuilder("FruitCopy", [original]() -> km::GameObject* {
            const km::GameObject* o = original.Get();
            return o ? km::Instantiate(*o) : nullptr;
        });
    }
    km::GameObject* copy = ObjectPools::GetObject(copyTemplate_);
    if (!copy) return {};
    copy->GetTransform().SetParent(&root->GetTransform(), true);
    // Set after the parenting, which keeps the world size and so may alter the local scale; a
    // reused copy also ended its last flight at 1.2.
    copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
    glm::vec3 hit(0.0f);
    if (sr) {
        // The collider may be gone by now; the recorded hit position then stands in for it.
        const km::Collider* c = sr->hitCollider.Get();
        hit = c ? c->GetTransform().GetPosition() : sr->hitRealPos;
    }
    copy->GetTransform().SetLocalPosition(sr ? StartPoint(hit) : glm::vec3(0.0f));

    // Slot and copy are held by handles because either can be destroyed during the flight; the
    // copy goes back to the pool even if the slot no longer exists.
    const km::Handle<UIFruit> self = GetHandleAs<UIFruit>();
    const km::Handle<km::GameObject> flying = copy->GetHandle();
    km::TweenHandle seq = km::Tweens::Sequence(km::TweenTarget(copy));
    seq.Append(km::Tweens::Scale(copy, glm::vec3(kPopScale), kPopSeconds).SetEase(km::Ease::InBack))
        .Append(km::Tweens::Scale(copy, glm::vec3(1.0f), kPopSeconds).SetEase(km::Ease::InBack))
        .Append(km::Tweens::MoveLocal(copy, animTo, kFlySeconds))
        .Append(km::Tweens::Scale(copy, glm::vec3(kPopScale), kPopSeconds).SetEase(km::Ease::InBack))
        .AppendCallback([self, flying] {
            if (UIFruit* f = self.Get()) f->UpdateLeftNum();
            ObjectPools::Destroy(flying.Get());
        });
    return seq;
}

}  // namespace corvane

KM_COMPONENT(corvane::UIFruit, "UIFruit", km::Field("leftNum", &corvane::UIFruit::leftNum),
             km::Field("completeIcon", &corvane::UIFruit::completeIcon),
             km::Field("fruit", &corvane::UIFruit::fruit),
             km::Field("fruitBar", &corvane::UIFruit::fruitBar));
