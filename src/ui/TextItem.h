#pragma once
// TextItem: the currency word of the in-round HUD: a currency picture and its amount floating
// over a point of the field (the floating-word controller, ui/hud/FightFloatingWordContrl.h).
// SetItemInfo shows the `dollar` sprite for dollars and the `diamond` sprite for diamonds (any
// other type keeps the template's picture), at its native size, and the amount in decimal.
// PalyFloatAni plays "FloatTextAni" and floats the item in the controller's two phases over
// `hitPos`; at the end it goes back to the text-item pool (frame/util/ObjectPool.h) of its type,
// deactivated. Main thread only.

#include <glm/glm.hpp>

#include "data/progress/Currency.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TextItem : public km::Component {
public:
    static constexpr const char* kClip = "FloatTextAni";

    // ---- template ----
    km::Handle<km::Image> currencyImg;
    km::Handle<km::Text> currencyVaule;
    km::SpriteRef dollar;
    km::SpriteRef diamond;
    km::Handle<km::RectTransform> rect;
    km::Handle<km::ClipPlayer> ani;

    glm::vec3 hitPos{0.0f};
    km::Handle<km::Camera> mCamera;
    float width = 0.0f;
    float Height = 0.0f;

    void SetItemInfo(const Qel::Data::Currency& currency);
    void PalyFloatAni(CurrencyType type);
};
