#pragma once
// FxParticleDecalCtrl: a decal sprite that fades through a colour gradient and hides itself.
// Each enabling restarts the fade: for e seconds since then the sprite's colour is `Color` at
// e / TimeMultiplier times the base colour `oldColor`; once e reaches TimeMultiplier the colour
// goes back to the base colour and the object hides (ready to be enabled again). A fade time of
// 0 or less shows the base colour and hides at once. Main thread only.

#include <glm/glm.hpp>

#include "engine/core/Gradient.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class FxParticleDecalCtrl : public km::Component {
public:
    km::Gradient Color;
    float TimeMultiplier = 10.0f;
    bool canUpdate = false;
    float startTime = 0.0f;
    glm::vec4 oldColor{1.0f};
    km::Handle<km::SpriteRenderer> spriteRender;

    void OnEnable() override;
    void Update() override;
};
