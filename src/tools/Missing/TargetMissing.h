#pragma once
// Target_Missing: the repair hooks for one target loaded from its bundle, called with the
// target's name of the form group@asset, and the pools of the bundles and objects such repairs
// would keep. The hooks pick the name of the group's representative asset ("Distance" for
// CmsDistancesign, "DollWoodman" for CmsEtc, "Barrel" for CmsBarrel, "PlateBig_Blue" for
// CmsPlate, "Matryoshka_1" for CmsMatryoshka, else the asset's own name) and repair nothing with
// it; nothing fills the pools in this build. Clean unloads every pooled bundle (objects loaded
// from them stay) and empties both pools. setTransform fixes the parts of two moving targets
// after loading; nothing calls it in the game. Reset layer Game.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"

namespace km {
class Bundle;
class GameObject;
}  // namespace km

namespace Qel::Missing {

enum class Render_Enum { Mesh_Render = 0, Skinned_Mesh_Render = 1 };

class Target_Missing_Shader {
public:
    Target_Missing_Shader(std::string go_Hierarchy, std::string shader_name)
        : go_Hierarchy(std::move(go_Hierarchy)), shader_name(std::move(shader_name)) {}
    Target_Missing_Shader(std::string go_Hierarchy, std::string shader_name, Render_Enum mode)
        : go_Hierarchy(std::move(go_Hierarchy)), shader_name(std::move(shader_name)), mode(mode) {}
    Render_Enum RenderMode() const { return mode; }

    std::string go_Hierarchy;
    std::string shader_name;
    Render_Enum mode = Render_Enum::Mesh_Render;
};

struct Target_Missing_Mesh {
    std::string mesh_asset_file;
    std::string mesh_asset_name;
};

class Target_Missing {
public:
    using BundlePool = std::map<std::string, std::shared_ptr<km::Bundle>>;
    using ObjectPool = std::map<std::string, km::Handle<km::GameObject>>;

    static BundlePool& AssetPool();
    static ObjectPool& GoPool();

    // The representative asset's name the hooks pick; empty for an empty name.
    static std::string RepresentativeName(std::string_view Target_Asset_fname);
    static void MakeUpMesh(std::string_view Target_Asset_fname);
    static void MakeUpShader(std::string_view Target_Asset_fname, km::GameObject* go);
    static void MakeUpAnimation(std::string_view Target_Asset_fname, km::GameObject* go);
    static void Clean();
    static void setTransform(std::string_view Target_Asset_fname, km::GameObject* go);
};

}  // namespace Qel::Missing
