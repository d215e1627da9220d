/*
 * Places a randomly chosen, randomly rolled mark at a hit and fades it out frame by frame.
 * ShowDecal activates the object and resets its colour, which restarts the fade; Update then
 * lowers the alpha until HidDecal deactivates the object.
 */
#include "shooting/projectile/ArrowDecals.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace {
constexpr int kRollRange = 180;
}  // namespace

void ArrowDecals::ShowDecal(const glm::vec3& hitPos, const glm::vec3& hitNormal) {
    GetGameObject()->SetActive(true);
    km::Random& rnd = km::Random::Global();
    if (km::SpriteRenderer* r = image.Get()) {
        if (!decals.empty())
            r->SetSprite(decals[static_cast<size_t>(rnd.Range(0, static_cast<int>(decals.size())))]);
        r->SetColor(decalColor);
    }
    km::Transform& t = GetTransform();
    t.SetPosition(hitPos - t.Forward());
    const float roll = static_cast<float>(rnd.Range(0, kRollRange));
    // The right-hand factor applies first: the sprite rolls about its own z axis, then that axis
    // is turned onto the normal, so the roll never tilts the mark.
    t.SetRotation(km::math::FromToRotation(glm::vec3(0, 0, 1), hitNormal) *
                  km::math::AngleAxis(roll, glm::vec3(0, 0, 1)));
}

void ArrowDecals::HidDecal() {
    GetGameObject()->SetActive(false);
}

void ArrowDecals::Update() {
    km::SpriteRenderer* r = image.Get();
    // Without a renderer there is no alpha to count down, so the object stays active until
    // HidDecal is called.
    if (!r) return;
    glm::vec4 c = r->GetColor();
    c.w -= kFadePerFrame;
    r->SetColor(c);
    if (c.w <= 0.0f) HidDecal();
}

KM_COMPONENT(ArrowDecals, "ArrowDecals", km::Field("image", &ArrowDecals::image),
             km::Field("decals", &ArrowDecals::decals), km::Field("decalColor", &ArrowDecals::decalColor));
