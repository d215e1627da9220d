#pragma once
// Image: a graphic showing a sprite.
//   type / fillMethod / fillAmount / fillOrigin / fillClockwise   how a Filled image is cut
//                 (state only; fillAmount is kept in [0, 1])
//   alphaHitTestMinimumThreshold   above 0, a pointer hit counts only where the sprite's alpha
//                 is at least this value (sprites without an alpha channel are opaque)
//   SetNativeSize()   makes the rectangle the sprite's pixel size

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace km {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float alphaHitTestMinimumThreshold = 0.0f;

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    // The sprite's name, "" without a sprite.
    const std::string& GetSpriteName() const;

    float GetFillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

    // Nothing without a sprite.
    void SetNativeSize();

    bool IsRaycastLocationValid(const glm::vec2& localPoint) const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace km
