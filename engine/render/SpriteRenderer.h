#pragma once
// SpriteRenderer: a renderer that shows a sprite tinted by a colour (headless: state only).

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace km {

class SpriteRenderer : public Renderer {
public:
    const SpriteRef& GetSprite() const { return sprite_; }
    void SetSprite(SpriteRef s) { sprite_ = std::move(s); }
    const glm::vec4& GetColor() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    bool GetFlipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool GetFlipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }

private:
    SpriteRef sprite_;
    glm::vec4 color_{1.0f};
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace km
