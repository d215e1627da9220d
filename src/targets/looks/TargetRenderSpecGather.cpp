/*
 * Copies the field's sun colour and direction into the materials of a target's listed renderers.
 */
#include "targets/looks/TargetRenderSpecGather.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "targets/fields/IBaseField.h"

KM_COMPONENT(TargetRenderSpecGather, "TargetRenderSpecGather",
             km::Field("Renderers", &TargetRenderSpecGather::Renderers));

void TargetRenderSpecGather::ApplySpecular(const IBaseField* field_env) {
    if (!field_env) {
        km::Log::Error(std::string(17, '>'));
        return;
    }
    for (const auto& renderer : Renderers) {
        km::Renderer* r = renderer.Get();
        // This is the shared material, so the new values also show on other renderers that use the
        // same one.
        km::Material* mat = r ? r->GetSharedMaterial().get() : nullptr;
        if (!mat) continue;
        mat->SetColor("_LightColor", field_env->sunColor());
        mat->SetVector("_LightDir", glm::vec4(field_env->sunDirection(), 0.0f));
    }
}
