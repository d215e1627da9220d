#pragma once
// EnergonItem: an energy orb that floats at a hit point of the field while its clip
// "ComboTipsAni" plays: the orb shows and, for the clip's length, its rectangle stands at the
// HUD position of the point 1 above the hit ((vx - 0.5) * width, (vy - 0.5) * Height, 0), (vx, vy)
// being that point's viewport point through `mCamera`. It stays shown afterwards. Camera, rectangle
// and size come from its template; nothing in the game calls it. Main thread only.

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

class FightFloatingWordContrl;

class EnergonItem : public km::Component {
public:
    static constexpr const char* kClip = "ComboTipsAni";

    // ---- template ----
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Camera> mCamera;
    km::Handle<km::RectTransform> rect;
    float width = 0.0f;
    float Height = 0.0f;
    // Kept for the floating-word controller; nothing reads it.
    km::Handle<FightFloatingWordContrl> floatContrl;

    void PalyFloatAni(glm::vec3 mHitPos);
};
