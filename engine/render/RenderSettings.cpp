/*
 * Keeps one process-wide set of lighting values behind static accessors, which all go through the
 * same object returned by S(). Setters replace a whole value without checking it, and Reset brings
 * back the defaults written in Settings.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Resettable.h"

namespace km {
namespace {

struct Settings {
    Handle<Light> sun;
    MaterialRef skybox;
    glm::vec4 ambient{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<std::string> lightmaps;
};

Settings& S() {
    static Resettable<Settings> s("km.render.settings", ResetLayer::Systems);
    return *s;
}

}  // namespace

Light* RenderSettings::GetSun() {
    return S().sun.Get();
}
void RenderSettings::SetSun(Light* light) {
    // A null light stores an empty handle, since the handle is otherwise obtained through the
    // pointer itself.
    S().sun = light ? light->GetHandleAs<Light>() : Handle<Light>();
}
const MaterialRef& RenderSettings::GetSkybox() {
    return S().skybox;
}
void RenderSettings::SetSkybox(MaterialRef m) {
    S().skybox = std::move(m);
}
glm::vec4 RenderSettings::GetAmbientLight() {
    return S().ambient;
}
void RenderSettings::SetAmbientLight(const glm::vec4& c) {
    S().ambient = c;
}
bool RenderSettings::GetFog() {
    return S().fog;
}
void RenderSettings::SetFog(bool on) {
    S().fog = on;
}
const glm::vec4& RenderSettings::GetFogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(const glm::vec4& c) {
    S().fogColor = c;
}
// The reference points into the live settings, so a later SetLightmaps or Reset changes what its
// holder sees; copy the list to keep it.
const std::vector<std::string>& RenderSettings::GetLightmaps() {
    return S().lightmaps;
}
void RenderSettings::SetLightmaps(std::vector<std::string> lightmaps) {
    S().lightmaps = std::move(lightmaps);
}
void RenderSettings::Reset() {
    S() = Settings{};
}

}  // namespace km
