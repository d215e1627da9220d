#pragma once
// ComboItem: the combo word of the in-round HUD, shown over the mean point of a shotgun shot's
// hits. PalyFloatAni plays "ComboTipsAni" and floats the word over mHitPos + (0, 1, 0) in the
// floating words' two phases (ui/hud/FloatingWordFlight.h); then it is deactivated and parked in
// its controller's comboItemList for the next combo. Main thread only.

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

class FightFloatingWordContrl;

class ComboItem : public km::Component {
public:
    static constexpr const char* kClip = "ComboTipsAni";

    // ---- template ----
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::RectTransform> rect;

    km::Handle<km::Camera> mCamera;
    float width = 0.0f;
    float Height = 0.0f;
    km::Handle<FightFloatingWordContrl> floatContrl;

    void PalyFloatAni(const glm::vec3& mHitPos);
};
