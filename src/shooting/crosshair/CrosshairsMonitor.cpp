/*
 * Turns the machine gun's firing states into a mark colour and a spread distance, then redraws the
 * marks from those two values. Fire, Expanding, Narrowed and BeginCrossHairSpread move nothing
 * themselves: they set the current and target spread and raise mCrosshairSpread, and Update eases
 * the one towards the other. SpriteInit instead places the marks directly. Awake has to run first,
 * because a mark whose rect handle is still empty is coloured but not moved.
 */
#include "shooting/crosshair/CrosshairsMonitor.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {

// Gives an empty handle when the image is absent or its object has no RectTransform, so Awake
// needs no checks of its own.
km::Handle<km::RectTransform> RectOf(const km::Handle<km::Image>& image) {
    const km::Image* i = image.Get();
    km::RectTransform* rect = i ? i->GetGameObject()->GetComponent<km::RectTransform>() : nullptr;
    return rect ? rect->GetHandleAs<km::RectTransform>() : km::Handle<km::RectTransform>();
}

void Colour(const km::Handle<km::Image>& image, const glm::vec4& colour) {
    if (km::Image* i = image.Get()) i->color = colour;
}

}  // namespace

template <class F>
void CrosshairsMonitor::EachQuadrant(F&& f) {
    // Unit directions with y up, which the callers multiply by a distance: 60 puts the left mark
    // at (-60, 0) and the top one at (0, 60).
    f(m_LeftCrosshairsImage, m_LeftRectTransform, glm::vec2(-1.0f, 0.0f));
    f(m_TopCrosshairsImage, m_TopRectTransform, glm::vec2(0.0f, 1.0f));
    f(m_RightCrosshairsImage, m_RightRectTransform, glm::vec2(1.0f, 0.0f));
    f(m_BottomCrosshairsImage, m_BottomRectTransform, glm::vec2(0.0f, -1.0f));
}

void CrosshairsMonitor::Awake() {
    m_CenterRectTransform = RectOf(m_CenterCrosshairsImage);
    m_LeftRectTransform = RectOf(m_LeftCrosshairsImage);
    m_TopRectTransform = RectOf(m_TopCrosshairsImage);
    m_RightRectTransform = RectOf(m_RightCrosshairsImage);
    m_BottomRectTransform = RectOf(m_BottomCrosshairsImage);
    mCrosshairState = CrossHairStateType::Show;
}

void CrosshairsMonitor::CrossHairState(CrossHairStateType value) {
    mCrosshairState = value;
    GetGameObject()->SetActive(value == CrossHairStateType::Show);
}

void CrosshairsMonitor::PlayAnimWithMachinegun(Bow_Anim toStatus) {
    switch (toStatus) {
        case Bow_Anim::idle:
        case Bow_Anim::pull:
            CrosshairsColor = m_TouchColor;
            break;
        case Bow_Anim::shoot:
        case Bow_Anim::fastShoot:
            CrosshairsColor = m_AimTargetColor;
            Fire();
            break;
        case Bow_Anim::end:
            CrosshairsColor = m_DefaultColor;
            break;
        case Bow_Anim::stand:
            // The colour has to be set before SpriteInit, which copies CrosshairsColor into the
            // marks.
            CrosshairsColor = m_DefaultColor;
            SpriteInit();
            break;
        default:
            break;
    }
}

void CrosshairsMonitor::Fire() {
    // Restarts from the widest spread even while an earlier shot is still closing. With the
    // default sizes the marks head from 20 + 40 = 60 to 20.
    m_CurrentCrosshairsSpread = m_MaxQuadrantSpread;
    m_TargetCrosshairsSpread = 0.0f;
    mCrosshairSpread = true;
    IsExpand = false;
}

void CrosshairsMonitor::Expanding() {
    // A repeated call must not restart the motion from 0. IsExpand starts true, so this does
    // nothing until Fire or Narrowed has cleared it.
    if (IsExpand) return;
    mCrosshairSpread = true;
    IsExpand = true;
    m_CurrentCrosshairsSpread = 0.0f;
    m_TargetCrosshairsSpread = m_MaxQuadrantSpread;
}

void CrosshairsMonitor::Narrowed() {
    if (!IsExpand) return;
    mCrosshairSpread = true;
    IsExpand = false;
    m_CurrentCrosshairsSpread = m_MaxQuadrantSpread;
    m_TargetCrosshairsSpread = 0.0f;
}

void CrosshairsMonitor::BeginCrossHairSpread(bool start, bool expand) {
    // With a maximum of 40, (true, true) closes from 40 to 0, (true, false) opens from 0 to 40,
    // and a false start closes from wherever the spread is now. IsExpand is left alone.
    m_TargetCrosshairsSpread = 0.0f;
    if (start && expand) {
        m_CurrentCrosshairsSpread = m_MaxQuadrantSpread;
    } else if (start) {
        m_CurrentCrosshairsSpread = 0.0f;
        m_TargetCrosshairsSpread = m_MaxQuadrantSpread;
    }
    mCrosshairSpread = true;
}

void CrosshairsMonitor::SpriteInit() {
    // The rest layout counts as spread apart, so a following Narrowed takes effect. A running loop
    // is not stopped here: the next Update places the marks by offset and spread again.
    IsExpand = true;
    Colour(m_CenterCrosshairsImage, CrosshairsColor);
    const float spread = m_InitQuadrantSpread;
    EachQuadrant(
        [&](const km::Handle<km::Image>& image, const km::Handle<km::RectTransform>& rect, glm::vec2 dir) {
            km::Image* i = image.Get();
            if (!i || !i->IsEnabled()) return;
            i->color = CrosshairsColor;
            PositionSprite(rect.Get(), dir.x * spread, dir.y * spread);
        });
}

void CrosshairsMonitor::Update() {
    if (!mCrosshairSpread) return;
    // The velocity member carries the speed from frame to frame; a local variable would restart
    // the easing from rest at each call.
    m_CurrentCrosshairsSpread =
        km::math::SmoothDamp(m_CurrentCrosshairsSpread, m_TargetCrosshairsSpread, m_CrosshairsSpreadVelocity,
                             QuadrantSpreadDamping, static_cast<float>(km::Time::DeltaTime()));
    Colour(m_CenterCrosshairsImage, CrosshairsColor);
    const float distance = m_QuadrantOffset + m_CurrentCrosshairsSpread;
    EachQuadrant(
        [&](const km::Handle<km::Image>& image, const km::Handle<km::RectTransform>& rect, glm::vec2 dir) {
            km::Image* i = image.Get();
            if (!i || !i->IsEnabled()) return;
            i->color = CrosshairsColor;
            PositionSprite(rect.Get(), dir.x * distance, dir.y * distance);
        });
}

void CrosshairsMonitor::PositionSprite(km::RectTransform* rect, float x, float y) {
    if (!rect) return;
    km::Transform& t = rect->GetTransform();
    t.SetLocalPosition({x, y, t.GetLocalPosition().z});
}

void CrosshairsMonitor::SizeSprite(const km::Sprite* sprite, km::RectTransform* rect) {
    if (!sprite || !rect) return;
    rect->SetSize(sprite->size);
}

// The settings and image handles are registered; the spread, its velocity and the flags are
// runtime state that begins at the header's defaults.
KM_COMPONENT(CrosshairsMonitor, "CrosshairsMonitor",
             km::Field("m_DefaultColor", &CrosshairsMonitor::m_DefaultColor),
             km::Field("m_TouchColor", &CrosshairsMonitor::m_TouchColor),
             km::Field("m_AimTargetColor", &CrosshairsMonitor::m_AimTargetColor),
             km::Field("m_CenterCrosshairsImage", &CrosshairsMonitor::m_CenterCrosshairsImage),
             km::Field("m_LeftCrosshairsImage", &CrosshairsMonitor::m_LeftCrosshairsImage),
             km::Field("m_TopCrosshairsImage", &CrosshairsMonitor::m_TopCrosshairsImage),
             km::Field("m_RightCrosshairsImage", &CrosshairsMonitor::m_RightCrosshairsImage),
             km::Field("m_BottomCrosshairsImage", &CrosshairsMonitor::m_BottomCrosshairsImage),
             km::Field("m_MaxQuadrantSpread", &CrosshairsMonitor::m_MaxQuadrantSpread),
             km::Field("m_QuadrantOffset", &CrosshairsMonitor::m_QuadrantOffset),
             km::Field("m_InitQuadrantSpread", &CrosshairsMonitor::m_InitQuadrantSpread),
             km::Field("QuadrantSpreadDamping", &CrosshairsMonitor::QuadrantSpreadDamping));
