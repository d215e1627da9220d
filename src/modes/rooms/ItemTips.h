#pragma once
// ItemTips: a floating "+value" label with a heart or gold icon ("Prefabs/Effect/ItemTips", whose
// clip player holds "FloatTextAni").
//
//   ShowItemTips(type, value, target, canvas)  (nothing without a canvas) clones the label under
//       the canvas at the origin, sized by the canvas scaler's reference resolution, looking
//       through the canvas's camera at the target's shape object: for the clip's length the
//       label stands over that point ((v.x - 0.5) * width, (v.y - 0.5) * Height, v the point's
//       viewport position); then, for 0.4 s, t runs linearly from 0 to 8, the label's x follows
//       the point and its y grows by t at each step; then the label destroys itself.
//   ShowItemTipsInUI(type, value, localPos, canvas)  (nothing without a canvas) clones it at
//       localPos - (0, 50, 0) and moves it up to localPos.y over the clip's length; then it
//       destroys itself.
//   SetItemInfo(type, value)  the icon (heart for Heart, gold for Gold) at its native size and
//       the value as text.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/res/SpriteAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace km {
class Canvas;
class RectTransform;
}  // namespace km
class TargetObject;

class ItemTips : public km::Component {
public:
    enum class TipsType : int32_t { Heart = 0, Gold = 1 };
    static constexpr const char* kPath = "Prefabs/Effect/ItemTips";
    static constexpr const char* kClip = "FloatTextAni";

    km::Handle<km::Image> currencyImg;
    km::Handle<km::Text> currencyVaule;
    std::shared_ptr<const km::Sprite> heart;
    std::shared_ptr<const km::Sprite> gold;
    km::Handle<km::RectTransform> rect;
    glm::vec3 hitPos{0.0f};
    km::Handle<km::Camera> mCamera;
    km::Handle<km::ClipPlayer> ani;
    float width = 0.0f;
    float Height = 0.0f;

    // The label made; null without a canvas or template.
    static ItemTips* ShowItemTips(TipsType tType, int32_t addVal, const TargetObject* target, km::Canvas* c);
    static ItemTips* ShowItemTipsInUI(TipsType tType, int32_t addVal, const glm::vec3& localPos,
                                      km::Canvas* c);
    void SetItemInfo(TipsType tType, int32_t val);

private:
    static ItemTips* Make(km::Canvas* c, const glm::vec3& localPos);
    float PlayFloat();
    // The label's place over hitPos on the canvas.
    glm::vec3 OverHitPos() const;
};
