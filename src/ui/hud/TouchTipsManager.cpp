/*
 * Blinks a hint for touches in the upper half of the screen. tryShowTips switches the group on and
 * starts a routine that fades the picture, waits, and hides the group at the end. The routine
 * polls bInterrupt between fades, so an interrupt takes effect at the next poll and not at once.
 */
#include "ui/hud/TouchTipsManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

km::GameObject* TouchTipsManager::goTips() {
    if (!_goTips)
        if (km::RectTransform* rect = touchTipsRect.Get())
            if (km::Transform* parent = rect->GetGameObject()->GetTransform().GetParent())
                _goTips = parent->GetGameObject()->GetHandle();
    return _goTips.Get();
}

km::Image* TouchTipsManager::touchTipsImg() {
    if (!_touchTipsImg)
        if (km::RectTransform* rect = touchTipsRect.Get())
            if (auto* image = rect->GetGameObject()->GetComponent<km::Image>())
                _touchTipsImg = image->GetHandleAs<km::Image>();
    return _touchTipsImg.Get();
}

float TouchTipsManager::screenHeight() {
    if (_screenHeight < 0.0f) _screenHeight = static_cast<float>(km::Screen::Height());
    return _screenHeight;
}

void TouchTipsManager::tryShowTips(glm::vec3 screenTouchPos) {
    // On a 1080-pixel screen a touch at y = 500 is ignored and one at 540 shows the hint.
    if (screenTouchPos.y < 0.5f * screenHeight()) return;
    if (km::GameObject* group = goTips()) group->SetActive(true);
    if (km::Text* text = txtTips.Get()) text->SetText(kTips);
    km::Routines::Start(GetGameObject(), spark(kFade), "spark");
}

void TouchTipsManager::interrupt() {
    bInterrupt = true;
}

km::Routine TouchTipsManager::spark(float dur) {
    return Spark(GetHandleAs<TouchTipsManager>(), dur);
}

// Static and working through a handle, because the manager can be destroyed while the routine
// waits; the pointer is fetched afresh after a wait.
km::Routine TouchTipsManager::Spark(km::Handle<TouchTipsManager> self, float dur) {
    const auto fade = [self](float to, float seconds) {
        TouchTipsManager* m = self.Get();
        if (km::Image* image = m ? m->touchTipsImg() : nullptr) km::UiTweens::Alpha(image, to, seconds);
    };
    const auto interrupted = [self] {
        const TouchTipsManager* m = self.Get();
        // A destroyed manager counts as interrupted, so the loop ends and the null check after it
        // leaves.
        return !m || m->bInterrupt;
    };
    if (TouchTipsManager* m = self.Get()) {
        m->isAnimated(true);
        if (km::Image* image = m->touchTipsImg()) image->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
    }
    int i = 0;
    fade(1.0f, dur);
    co_await km::WaitSeconds{dur};
    for (;;) {
        if (interrupted()) {
            co_await km::WaitSeconds{kInterruptWait};
            break;
        }
        fade(0.5f, dur);
        co_await km::WaitSeconds{dur};
        if (interrupted()) {
            co_await km::WaitSeconds{kInterruptWait};
            break;
        }
        // i counts finished fade-downs: with kBlinks = 3 the loop goes on after 1, 2 and 3 and
        // breaks at 4, so the sequence ends on the dim picture.
        if (++i > kBlinks) break;
        fade(1.0f, dur);
        co_await km::WaitSeconds{dur};
    }
    TouchTipsManager* m = self.Get();
    if (!m) co_return;
    if (km::GameObject* group = m->goTips()) group->SetActive(false);
    m->isAnimated(false);
}

KM_COMPONENT(TouchTipsManager, "TouchTipsManager",
             km::Field("touchTipsRect", &TouchTipsManager::touchTipsRect),
             km::Field("txtTips", &TouchTipsManager::txtTips));
