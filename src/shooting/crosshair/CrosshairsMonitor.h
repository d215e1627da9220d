#pragma once
// CrosshairsMonitor: the machine gun's crosshair, a screen overlay in the shooting rig
// (UnPack/ShootScene): a centre mark and four quadrant marks (left, top, right, bottom; each may
// be absent) that spread apart at a shot and close in again, coloured by the firing state.
//
// PlayAnimWithMachinegun: idle and pull take the touch colour; shoot and fastShoot the aim
// colour and start a spread from the widest back to 0; end the default colour; stand the default
// colour and the rest layout (marks at the initial spread, without the offset).
// The spread loop, once a shot has started it, runs every frame from then on: the spread moves
// to its target by a critically damped approach over QuadrantSpreadDamping seconds (0 snaps at
// once), the centre and every present, enabled quadrant mark take CrosshairsColor, and the
// quadrant marks sit at the offset plus the spread from the centre. So a colour reaches the marks
// only through that loop (or the rest layout).
// Main thread only.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shooting/shooter/ShootStates.h"

class CrosshairsMonitor : public km::Component {
public:
    enum class CrossHairStateType : int32_t { Hide = 0, Show = 1 };

    glm::vec4 m_DefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 m_TouchColor{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 m_AimTargetColor{1.0f, 0.0f, 0.0f, 1.0f};
    km::Handle<km::Image> m_CenterCrosshairsImage;
    km::Handle<km::Image> m_LeftCrosshairsImage;
    km::Handle<km::Image> m_TopCrosshairsImage;
    km::Handle<km::Image> m_RightCrosshairsImage;
    km::Handle<km::Image> m_BottomCrosshairsImage;
    // Spread at a shot; fixed distance of every quadrant mark from the centre, added to the
    // spread; distance of the marks in the rest layout.
    float m_MaxQuadrantSpread = 40.0f;
    float m_QuadrantOffset = 20.0f;
    float m_InitQuadrantSpread = 30.0f;
    // Smoothing time of the spread (seconds).
    float QuadrantSpreadDamping = 0.0f;
    // The colour currently applied to the marks.
    glm::vec4 CrosshairsColor{0.0f, 0.0f, 0.0f, 0.0f};

    float m_CurrentCrosshairsSpread = 0.0f;
    float m_TargetCrosshairsSpread = 0.0f;
    float m_CrosshairsSpreadVelocity = 0.0f;
    // The spread loop runs; once set it stays set.
    bool mCrosshairSpread = false;
    // The marks are (or are going) apart.
    bool IsExpand = true;

    float QuadrantOffset() const { return m_QuadrantOffset; }
    float MaxQuadrantSpread() const { return m_MaxQuadrantSpread; }

    void PlayAnimWithMachinegun(Bow_Anim toStatus);
    CrossHairStateType CrossHairState() const { return mCrosshairState; }
    // Stores the value; the monitor's object is active exactly when it is Show.
    void CrossHairState(CrossHairStateType value);
    void Fire();
    void Expanding();
    void Narrowed();
    void BeginCrossHairSpread(bool start, bool expand);
    // The rest layout.
    void SpriteInit();
    // Local position (x, y), keeping the depth.
    static void PositionSprite(km::RectTransform* rect, float x, float y);
    // The rectangle takes the sprite's pixel size; nothing without a sprite.
    static void SizeSprite(const km::Sprite* sprite, km::RectTransform* rect);

    void Awake() override;
    void Update() override;

private:
    // The four quadrant marks with their direction from the centre.
    template <class F>
    void EachQuadrant(F&& f);

    km::Handle<km::RectTransform> m_CenterRectTransform;
    km::Handle<km::RectTransform> m_LeftRectTransform;
    km::Handle<km::RectTransform> m_TopRectTransform;
    km::Handle<km::RectTransform> m_RightRectTransform;
    km::Handle<km::RectTransform> m_BottomRectTransform;
    CrossHairStateType mCrosshairState = CrossHairStateType::Show;
};
