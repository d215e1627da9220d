/*
 * Turns world points into canvas positions and runs a word's two-phase flight. Play starts the
 * follow tween, whose completion starts the rise, whose completion calls onEnd. The steps share a
 * handle to the item and a copy of the mapping, so the caller's mapping need not outlive the call.
 */
#include "ui/hud/FloatingWordFlight.h"

#include <utility>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

bool FloatingWordFlight::Mapping::CanvasPoint(const glm::vec3& world, glm::vec3& out) const {
    const km::Camera* c = camera.Get();
    // `out` is left unwritten here, so callers must test the result before using it.
    if (!c) return false;
    const glm::vec3 v = c->WorldToViewportPoint(world);
    out = glm::vec3((v.x - 0.5f) * width, (v.y - 0.5f) * height, 0.0f);
    return true;
}

km::TweenHandle FloatingWordFlight::Play(km::GameObject* item, km::ClipPlayer* clip, const char* clipName,
                                         const Mapping& mapping, const glm::vec3& followed,
                                         std::function<void()> onEnd) {
    // Without an item no tween starts and onEnd is not called.
    if (!item) return {};
    item->SetActive(true);
    float length = 0.0f;
    if (clip) {
        length = clip->GetStateLength(clipName);
        clip->Play(clipName);
    }
    const km::Handle<km::GameObject> self = item->GetHandle();
    const auto follow = [self, mapping, followed](float) {
        km::GameObject* o = self.Get();
        glm::vec3 p;
        if (o && mapping.CanvasPoint(followed, p)) o->GetTransform().SetLocalPosition(p);
    };
    // Places the item at once instead of waiting for the tween's first update.
    follow(0.0f);
    const auto rise = [self, mapping, followed](float v) {
        km::GameObject* o = self.Get();
        glm::vec3 p;
        if (!o || !mapping.CanvasPoint(followed, p)) return;
        glm::vec3 local = o->GetTransform().GetLocalPosition();
        local.x = p.x;
        // The value is added to the present y, so updates with 1, 2 and 3 raise the item by 6 in
        // total.
        local.y += v;
        o->GetTransform().SetLocalPosition(local);
    };
    return km::Tweens::Value(0.0f, kFollowTo, length, follow, km::TweenTarget(item))
        .OnComplete([self, rise, end = std::move(onEnd)] {
            km::GameObject* o = self.Get();
            if (!o) return;
            km::Tweens::Value(0.0f, kRiseTo, kRiseSeconds, rise, km::TweenTarget(o)).OnComplete(end);
        });
}
