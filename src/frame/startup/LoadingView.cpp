/*
 * Animates the loading screen in three independent parts: a bar swept by a per-frame routine, two
 * rings and a pulsing text, and the curtain whose fades run through a clip player. Scene objects
 * are held by handle and checked at each use, so an unassigned or destroyed one is skipped.
 */
#include "frame/startup/LoadingView.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {

km::Routine SlideLoop(km::Handle<LoadingSlide> me) {
    bool first = true;
    while (LoadingSlide* s = me.Get()) {
        // The flag is not tested on the first pass, so the bar moves at least once; clearing it
        // later ends the routine at its next frame.
        if (!first && !s->flag) co_return;
        first = false;
        // With a STEP of 2 the bar is placed at -98, -96 and so on up to 4; the next value, 6,
        // exceeds 5 and becomes -100. The step is per frame, so the speed follows the frame rate.
        s->progress += s->STEP;
        if (s->progress > 5.0f) s->progress = -100.0f;
        if (km::GameObject* bar = s->rt_slide.Get())
            bar->GetTransform().SetLocalPosition({s->progress, s->localPos.y, s->localPos.z});
        co_await km::WaitFrames{1};
    }
}

}  // namespace

void LoadingSlide::Start() {
    if (km::GameObject* bar = rt_slide.Get()) {
        if (auto* rect = bar->GetComponent<km::RectTransform>()) width = rect->GetRect().width;
        // Taken before the routine starts, which changes only x and reuses this y and z.
        localPos = bar->GetTransform().GetLocalPosition();
    }
    progress = -100.0f;
    flag = true;
    km::Routines::Start(GetGameObject(), SlideLoop(GetHandleAs<LoadingSlide>()), "slide");
}

void LoadingUI::Update() {
    // 80 degrees per second whatever the frame rate, about 1.3 degrees a frame at 60; the rings
    // turn in opposite directions.
    const float step = 80.0f * static_cast<float>(km::Time::DeltaTime());
    // About each ring's own forward axis, in its own space.
    auto turn = [](km::GameObject* ring, float degrees) {
        if (!ring) return;
        km::Transform& t = ring->GetTransform();
        t.SetLocalRotation(t.GetLocalRotation() * km::math::AngleAxis(degrees, {0.0f, 0.0f, 1.0f}));
    };
    turn(annular_big.Get(), step);
    turn(annular_small.Get(), -step);
}

void LoadingUI::OnLoaded() {
    km::Text* text = tapToStart.Get();
    if (!text) return;
    const km::Handle<km::Text> h = tapToStart;
    // Pulses without end between the alpha the text has at the start and 1, one second each way.
    km::Tweens::To(
        text->GetGameObject(), [h] { return h.Get() ? h.Get()->GetAlpha() : 1.0f; },
        [h](float a) {
            if (km::Text* t = h.Get()) t->SetAlpha(a);
        },
        1.0f, 1.0)
        .SetLoops(-1, km::LoopType::Yoyo)
        .SetEase(km::Ease::Linear);
}

km::ClipPlayer* LoadingView::Anim() {
    // Looked up again whenever the handle is empty, so a player added later or replaced is still
    // found.
    if (!_anim.Get())
        if (km::ClipPlayer* p = GetGameObject()->GetComponent<km::ClipPlayer>())
            _anim = p->GetHandleAs<km::ClipPlayer>();
    return _anim.Get();
}

void LoadingView::Play(const char* clip) {
    // Recorded even when there is no player to run the clip.
    lastFade_ = clip;
    km::ClipPlayer* player = Anim();
    if (!player) return;
    // The named clip when the player has it, else its default clip.
    if (player->HasState(clip))
        player->Play(clip);
    else
        player->Play();
}

void LoadingView::Start() {
    Play(kFadeIn);
}

void LoadingView::showLoadingView(bool, const std::string& type) {
    if (type.empty()) return;
    if (type == "in") {
        Play(kFadeIn);
        return;
    }
    km::GameObject* canvas = goCanvas.Get();
    // Any non-empty type other than "in" means fade out, and only while the canvas is showing.
    if (canvas && canvas->IsActiveInHierarchy()) Play(kFadeOut);
}

KM_COMPONENT(LoadingSlide, "LoadingSlide", km::Field("flag", &LoadingSlide::flag),
             km::Field("rt_slide", &LoadingSlide::rt_slide), km::Field("STEP", &LoadingSlide::STEP),
             km::Field("width", &LoadingSlide::width), km::Field("localPos", &LoadingSlide::localPos),
             km::Field("progress", &LoadingSlide::progress), km::Op("jumpLoop", &LoadingSlide::jumpLoop));
KM_COMPONENT(LoadingUI, "LoadingUI", km::Field("m_Rect", &LoadingUI::m_Rect),
             km::Field("annular_big", &LoadingUI::annular_big),
             km::Field("annular_small", &LoadingUI::annular_small),
             km::Field("tapToStart", &LoadingUI::tapToStart), km::Op("OnLoaded", &LoadingUI::OnLoaded));
KM_COMPONENT(LoadingView, "LoadingView", km::Field("slide", &LoadingView::slide),
             km::Field("progress", &LoadingView::progress),
             km::Field("progress_highlight", &LoadingView::progress_highlight),
             km::Field("goCanvas", &LoadingView::goCanvas),
             km::Field("t_FadeInOut", &LoadingView::t_FadeInOut));
