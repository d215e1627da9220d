/*
 * Supplies a field's sun, shadow and skybox behaviour, reading the render settings once in
 * OnCreate and answering later calls from what it kept. A missing sun falls back to defaults, and
 * a missing skybox makes wind a no-op.
 */
#include "targets/fields/BaseField.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"

KM_COMPONENT(BaseField, "BaseField");

void BaseField::OnCreate() {
    km::Light* light = km::RenderSettings::GetSun();
    sun = light ? light->GetHandleAs<km::Light>() : km::Handle<km::Light>();
    sky_mat = km::RenderSettings::GetSkybox();
    if (sky_mat) sky_mat->EnableKeyword("_FANCY_STUFF");
}

void BaseField::windTakeEffect(const glm::vec3& wind) {
    if (!sky_mat) return;
    // The squared length is capped at 2: wind (1, 0, 0) gives 1 × 0.2 / 2 = 0.1, and (3, 0, 0)
    // gives 0.2.
    const float v = std::min(glm::dot(wind, wind), MAX_WIND) * MAX_SKYBOX_ROTATE / 2.0f;
    sky_mat->SetFloat("_AngleSpeed", v > 0.0f ? v : 0.1f);
}

glm::vec3 BaseField::sunDirection() const {
    const km::Light* light = sun.Get();
    return light ? light->GetTransform().Forward() : Default_Main_Light();
}

glm::vec4 BaseField::shadowColor() const {
    return Default_Shadow_Color();
}

glm::vec4 BaseField::sunColor() const {
    const km::Light* light = sun.Get();
    return light ? light->color : glm::vec4(1.0f, 0.96f, 0.84f, 1.0f);
}
