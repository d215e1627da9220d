#pragma once
// RenderSettings: the scene-wide lighting state (headless): the sun light, the skybox material,
// the ambient colour, fog, and the light-map list (texture names, in index order). A scene loader
// sets them when a scene becomes active. Registered with the ServiceRegistry
// ("km.render.settings"): a reset clears them.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Handle.h"

namespace km {

class RenderSettings {
public:
    static Light* GetSun();
    static void SetSun(Light* light);
    static const MaterialRef& GetSkybox();
    static void SetSkybox(MaterialRef m);
    static glm::vec4 GetAmbientLight();
    static void SetAmbientLight(const glm::vec4& c);
    static bool GetFog();
    static void SetFog(bool on);
    static const glm::vec4& GetFogColor();
    static void SetFogColor(const glm::vec4& c);

    static const std::vector<std::string>& GetLightmaps();
    static void SetLightmaps(std::vector<std::string> lightmaps);

    static void Reset();
};

}  // namespace km
