/*
 * Shows the orb and, for as long as its clip lasts, recomputes the HUD position of a fixed world
 * point at each tween update, so the orb keeps to that point while the camera moves.
 */
#include "ui/hud/EnergonItem.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

void EnergonItem::PalyFloatAni(glm::vec3 mHitPos) {
    const glm::vec3 point = mHitPos + glm::vec3(0.0f, 1.0f, 0.0f);
    GetGameObject()->SetActive(true);
    km::ClipPlayer* clip = ani.Get();
    if (clip) clip->Play(kClip);
    const km::Handle<EnergonItem> self = GetHandleAs<EnergonItem>();
    // The tween's value is ignored; it serves as a tick for the clip's length, or for 0 seconds
    // without a clip.
    km::Tweens::Value(
        0.0f, 50.0f, clip ? clip->GetStateLength(kClip) : 0.0f,
        [self, point](float) {
            EnergonItem* e = self.Get();
            km::Camera* cam = e ? e->mCamera.Get() : nullptr;
            km::RectTransform* r = e ? e->rect.Get() : nullptr;
            if (!cam || !r) return;
            const glm::vec3 v = cam->WorldToViewportPoint(point);
            // With width 1000, a viewport x of 0.75 gives 250.
            r->GetGameObject()->GetTransform().SetLocalPosition(
                {(v.x - 0.5f) * e->width, (v.y - 0.5f) * e->Height, 0.0f});
        },
        km::TweenTarget(GetGameObject()));
}

KM_COMPONENT(EnergonItem, "EnergonItem", km::Field("ani", &EnergonItem::ani),
             km::Field("mCamera", &EnergonItem::mCamera), km::Field("rect", &EnergonItem::rect),
             km::Field("width", &EnergonItem::width), km::Field("Height", &EnergonItem::Height));
