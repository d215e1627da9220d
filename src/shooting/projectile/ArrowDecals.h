#pragma once
// ArrowDecals: a fading sprite mark an arrow leaves where it strikes. ShowDecal activates it with
// one of `decals` drawn uniformly (the sprite unchanged when the list is empty), tinted
// `decalColor`, one unit behind the hit point along its forward axis, turned from the forward
// axis to the hit normal and rolled by a whole number of degrees in 0..179. While active its alpha
// drops by 0.002 a frame and it hides itself at 0 or less: about 500 frames from full opacity.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class ArrowDecals : public km::Component {
public:
    static constexpr float kFadePerFrame = 0.002f;

    km::Handle<km::SpriteRenderer> image;
    std::vector<km::SpriteRef> decals;
    glm::vec4 decalColor{1.0f};

    void ShowDecal(const glm::vec3& hitPos, const glm::vec3& hitNormal);
    void HidDecal();
    void Update() override;
};
