/*
 * Turns parsed JSON documents into engine assets, with one loader per kind of document.
 * RegisterAssetLoaders builds the loaders in a local map and hands them to AssetKinds, and the
 * helpers above it do the reading they share. A loader answers null when the document cannot be
 * used, after the problem was recorded in ContentIssues by itself or by the reader it calls.
 * Documents that name other assets get them through the resolver passed in, and controllers look
 * beside their own file first.
 */
#include "engine/assets/AssetLoaders.h"

#include <fmt/format.h>

#include <map>

#include "engine/assets/SceneAsset.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/FieldTraits.h"
#include "engine/content/Template.h"
#include "engine/res/AnimAssets.h"
#include "engine/res/AssetKinds.h"
#include "engine/res/AudioClipAsset.h"
#include "engine/res/ContentIssues.h"
#include "engine/res/MaterialAsset.h"
#include "engine/res/MeshAsset.h"
#include "engine/res/ResourcePath.h"
#include "engine/res/SpriteAsset.h"
#include "engine/res/TextureAsset.h"

namespace km {
namespace {

using Json = nlohmann::json;

// Returns null so that a loader can report a problem and reject the document in one return
// statement.
AssetRef Fail(std::string_view file, std::string_view path, std::string msg) {
    ContentIssues::Report(file, path, std::move(msg), true);
    return nullptr;
}

// A missing name, or one that is not a string, falls back to the given name without a report.
std::string NameOf(const Json& doc, const std::string& name) {
    auto it = doc.find("name");
    return (it != doc.end() && it->is_string()) ? it->get<std::string>() : name;
}

// An absent key counts as success and leaves the caller's defaults in place; a wrong count or a
// non-number is reported and fails. The output must hold n floats, and after a failure some of
// them may already be overwritten, so callers drop the result.
bool ReadVec(const Json& doc, const char* key, int n, float* out, std::string_view file) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_array() || it->size() != static_cast<size_t>(n))
        return Fail(file, std::string("/") + key, fmt::format("expected {} numbers", n)), false;
    for (int i = 0; i < n; ++i) {
        if (!detail::NumberIn((*it)[i], out[i]))
            return Fail(file, std::string("/") + key, fmt::format("expected {} numbers", n)), false;
    }
    return true;
}

std::shared_ptr<const SpriteAsset> ReadSprite(const Json& j, std::string name, std::string texture,
                                              std::string_view file, const std::string& path) {
    // Without entries of their own, sprites get an all-zero rectangle and a centred pivot. The
    // sprite and atlas loaders both come through here, so a change to these defaults reaches both.
    float rect[4] = {0, 0, 0, 0};
    float pivot[2] = {0.5f, 0.5f};
    if (!ReadVec(j, "rect", 4, rect, file) || !ReadVec(j, "pivot", 2, pivot, file)) return nullptr;
    (void)path;
    return std::make_shared<const SpriteAsset>(std::move(name), std::move(texture),
                                               glm::vec4(rect[0], rect[1], rect[2], rect[3]),
                                               glm::vec2(pivot[0], pivot[1]));
}

// A scene document's "renderSettings": the sun's object (it must carry a Light) and the skybox
// material. A wrong entry is reported and left out.
SceneLighting ReadLighting(const Json& doc, const ObjectTree& tree, std::string_view file,
                           const AssetResolver& assets) {
    SceneLighting out;
    auto it = doc.find("renderSettings");
    if (it == doc.end()) return out;
    if (!it->is_object()) {
        ContentIssues::Report(file, "/renderSettings", "the render settings must be an object");
        return out;
    }
    // An explicit null means the same as no sun and is not reported.
    if (auto sun = it->find("sun"); sun != it->end() && !sun->is_null()) {
        const bool isRef = sun->is_object() && sun->contains("ref") && (*sun)["ref"].is_string();
        const std::string path = isRef ? (*sun)["ref"].get<std::string>() : std::string();
        // A negative index stands for both a malformed reference and a path without an object; the
        // chain below tests isRef first to tell them apart in its message.
        const int node = isRef ? tree.FindPath(path) : -1;
        bool hasLight = false;
        // The check reads the components listed in the parsed tree, so the scene need not be
        // instantiated to find a missing Light.
        if (node >= 0)
            for (const TreeComponent& c : tree.Nodes()[static_cast<size_t>(node)].components)
                hasLight = hasLight || c.typeName == "Light";
        if (!isRef)
            ContentIssues::Report(file, "/renderSettings/sun", "the sun must be a reference {\"ref\": path}");
        else if (node < 0)
            ContentIssues::Report(file, "/renderSettings/sun",
                                  fmt::format("broken reference: no object at \"{}\"", path));
        else if (!hasLight)
            ContentIssues::Report(file, "/renderSettings/sun",
                                  fmt::format("the object at \"{}\" has no Light", path));
        else
            out.sunPath = path;
    }
    if (auto sky = it->find("skybox"); sky != it->end()) {
        FieldParse p;
        p.assets = assets;
        p.file = file;
        p.jsonPath = "/renderSettings/skybox";
        FieldTraits<MaterialRef>::Stored stored;
        // The skybox is assigned only after a successful parse; otherwise the settings keep their
        // initial value and the sun found above still counts.
        if (FieldTraits<MaterialRef>::Parse(*sky, p, stored)) out.skybox = stored.value;
    }
    return out;
}

// The folder part of a document's file name ("Animators/" for "Animators/Woman.json").
std::string FolderOf(std::string_view file) {
    const size_t slash = file.rfind('/');
    // The slash stays on the folder so that a path can be appended directly. A file at the root
    // gives an empty folder.
    return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

// An asset a document names by path: beside the document first, then from the root.
AssetRef FindBeside(const AssetResolver& a, const std::string& folder, std::string_view path) {
    if (!a) return nullptr;
    // A clip "Walk.json" named in "Animators/Woman.json" is tried as "Animators/Walk.json", then
    // as "Walk.json". So a file beside the document hides one of the same name at the root.
    AssetRef found = a(folder + std::string(path));
    return found ? found : a(path);
}

ClipResolver ClipsBeside(const AssetResolver& a, std::string_view file) {
    // The resolver and the folder are captured by value. The returned function may then be called
    // after the file name that the view points to is gone.
    return [a, folder = FolderOf(file)](std::string_view clipName) -> ClipRef {
        return AssetPayload<AnimationClip>::From(FindBeside(a, folder, clipName));
    };
}

}  // namespace

// Each loader takes the document, a fallback name, the file name for reports and a resolver for
// other assets. A new kind needs one more entry in the map; the loop at the end registers it.
void RegisterAssetLoaders() {
    std::map<std::string, AssetLoader> m;
    m["template"] = [](const Json& doc, const std::string& name, std::string_view file,
                       const AssetResolver& a) { return AssetRef(Template::FromJson(doc, name, file, a)); };
    m["scene"] = [](const Json& doc, const std::string& name, std::string_view file,
                    const AssetResolver& a) -> AssetRef {
        // The test comes first because reading a missing key from a const document with [] is not
        // allowed. The list may be empty as far as this check goes.
        if (!doc.contains("roots")) return Fail(file, "/roots", "a scene document needs a \"roots\" list");
        auto tree = ObjectTree::Parse(doc["roots"], true, file, "/roots", a);
        if (!tree) return nullptr;
        // The lighting is read after the tree because the sun's path is checked against it. Faults
        // in the lighting do not reject the scene.
        return std::make_shared<const SceneAsset>(NameOf(doc, name), tree, ReadLighting(doc, *tree, file, a));
    };
    m["audio"] = [](const Json& doc, const std::string& name, std::string_view file,
                    const AssetResolver&) -> AssetRef {
        auto it = doc.find("length");
        float length = -1;
        // The length is required and 0 is accepted. The tests run from left to right, so the
        // iterator is not read when the key is absent.
        if (it == doc.end() || !detail::NumberIn(*it, length) || length < 0)
            return Fail(file, "/length", "an audio clip needs a length in seconds (>= 0)");
        return std::make_shared<const AudioClipAsset>(NameOf(doc, name), length);
    };
    m["material"] = [](const Json& doc, const std::string& name, std::string_view file,
                       const AssetResolver&) -> AssetRef {
        auto mat = std::make_shared<MaterialAsset>(name);
        if (auto it = doc.find("shader"); it != doc.end()) {
            if (!it->is_string()) return Fail(file, "/shader", "the shader must be a name");
            mat->shader = it->get<std::string>();
        }
        FieldParse p;
        p.file = file;
        // The branches below tell the four groups apart by their first letter, so a further group
        // needs a letter of its own or a different test.
        for (const char* key : {"floats", "colors", "vectors", "textures"}) {
            auto it = doc.find(key);
            if (it == doc.end()) continue;
            // A group of the wrong shape rejects the whole material, while a single property that
            // does not parse is just left out.
            if (!it->is_object())
                return Fail(file, std::string("/") + key, "expected an object of properties");
            for (auto e = it->begin(); e != it->end(); ++e) {
                // One parse context serves all properties, so its path is renewed for each; a
                // problem is then reported at a place such as "/floats/" plus the property's name.
                p.jsonPath = std::string("/") + key + "/" + e.key();
                if (key[0] == 'f') {
                    float v = 0;
                    if (FieldTraits<float>::Parse(e.value(), p, v)) mat->floats[e.key()] = v;
                } else if (key[0] == 'c') {
                    glm::vec4 v{1.0f};
                    if (FieldTraits<glm::vec4>::Parse(e.value(), p, v)) mat->colors[e.key()] = v;
                } else if (key[0] == 'v') {
                    glm::vec4 v{0.0f};
                    if (FieldTraits<glm::vec4>::Parse(e.value(), p, v)) mat->vectors[e.key()] = v;
                } else {
                    std::string v;
                    if (FieldTraits<std::string>::Parse(e.value(), p, v)) mat->textures[e.key()] = v;
                }
            }
        }
        return mat;
    };
    m["mesh"] = [](const Json& doc, const std::string& name, std::string_view file,
                   const AssetResolver&) -> AssetRef {
        auto mesh = std::make_shared<MeshAsset>(NameOf(doc, name));
        // Vertices are optional, and a mesh without them is valid as long as it lists no
        // triangles.
        if (auto it = doc.find("vertices"); it != doc.end()) {
            if (!it->is_array()) return Fail(file, "/vertices", "expected a list of [x, y, z]");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& v = (*it)[i];
                glm::vec3 p{};
                // The size is tested before the elements are read. One bad vertex rejects the
                // mesh, and the report carries its index.
                if (!v.is_array() || v.size() != 3 || !detail::NumberIn(v[0], p.x) ||
                    !detail::NumberIn(v[1], p.y) || !detail::NumberIn(v[2], p.z))
                    return Fail(file, "/vertices/" + std::to_string(i), "expected [x, y, z]");
                mesh->vertices.push_back(p);
            }
        }
        // This must follow the vertices, since indices are checked against their final count: with
        // 4 vertices, 0 to 3 are accepted and 4 is rejected.
        if (auto it = doc.find("triangles"); it != doc.end()) {
            // Six indices make two triangles; seven are rejected.
            if (!it->is_array() || it->size() % 3 != 0)
                return Fail(file, "/triangles", "expected a list of vertex indices, three per triangle");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& v = (*it)[i];
                uint32_t index = 0;
                // A number written as 1.0 is stored as floating point, so it is refused here even
                // though its value is whole.
                if (!v.is_number_integer() || !detail::WholeNumberIn(v, index))
                    return Fail(file, "/triangles/" + std::to_string(i), "expected a vertex index");
                if (index >= mesh->vertices.size())
                    return Fail(file, "/triangles/" + std::to_string(i), "vertex index out of range");
                mesh->triangles.push_back(index);
            }
        }
        return mesh;
    };
    m["texture"] = [](const Json& doc, const std::string& name, std::string_view file,
                      const AssetResolver&) -> AssetRef {
        int size[2] = {0, 0};
        const char* keys[2] = {"width", "height"};
        for (int i = 0; i < 2; ++i) {
            auto it = doc.find(keys[i]);
            // A missing width or height stays 0 and is not an error; a fraction or a negative
            // number rejects the texture.
            if (it == doc.end()) continue;
            if (!it->is_number_integer() || !detail::WholeNumberIn(*it, size[i]) || size[i] < 0)
                return Fail(file, std::string("/") + keys[i], "expected a size in pixels");
        }
        return std::make_shared<const TextureAsset>(NameOf(doc, name), size[0], size[1]);
    };
    m["sprite"] = [](const Json& doc, const std::string& name, std::string_view file,
                     const AssetResolver&) -> AssetRef {
        auto t = doc.find("texture");
        if (t != doc.end() && !t->is_string()) return Fail(file, "/texture", "the texture must be a path");
        // A sprite without a texture entry gets an empty texture path.
        return ReadSprite(doc, NameOf(doc, name), t != doc.end() ? t->get<std::string>() : "", file, "");
    };
    m["atlas"] = [](const Json& doc, const std::string& name, std::string_view file,
                    const AssetResolver&) -> AssetRef {
        // This path is passed to all the atlas's sprites; a texture entry inside a sprite is not
        // read.
        std::string texture = doc.contains("texture") && doc["texture"].is_string()
                                  ? doc["texture"].get<std::string>()
                                  : std::string();
        std::vector<std::shared_ptr<const SpriteAsset>> sprites;
        if (auto it = doc.find("sprites"); it != doc.end()) {
            if (!it->is_array()) return Fail(file, "/sprites", "expected a list of sprites");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& s = (*it)[i];
                const std::string path = "/sprites/" + std::to_string(i);
                // Names are required here because a sprite in a list has no document name to fall
                // back on.
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                    return Fail(file, path, "a sprite needs a name");
                auto sp = ReadSprite(s, s["name"].get<std::string>(), texture, file, path);
                // ReadSprite has already reported the problem, so nothing is added here. One bad
                // sprite rejects the whole atlas.
                if (!sp) return nullptr;
                sprites.push_back(std::move(sp));
            }
        }
        return std::make_shared<const AtlasAsset>(NameOf(doc, name), texture, std::move(sprites));
    };
    m["clip"] = [](const Json& doc, const std::string& name, std::string_view file,
                   const AssetResolver&) -> AssetRef {
        // The document is const, so the "type" entry is erased from a copy before the clip reader
        // gets the rest.
        Json body = doc;
        body.erase("type");
        auto clip = AnimationClip::FromJson(body, name, file);
        if (!clip) {
            ContentIssues::Collect(file, "", "malformed animation clip");  // logged by the clip reader
            return nullptr;
        }
        return std::make_shared<const ClipAsset>(std::move(clip));
    };
    m["controller"] = [](const Json& doc, const std::string& name, std::string_view file,
                         const AssetResolver& a) -> AssetRef {
        Json body = doc;
        body.erase("type");
        // Clips named by the controller are looked up through the resolver, so they are loaded as
        // assets in their own right rather than read here.
        auto ctrl = AnimatorController::FromJson(body, name, ClipsBeside(a, file), file);
        if (!ctrl) {
            ContentIssues::Collect(file, "", "malformed animator controller");  // logged by its reader
            return nullptr;
        }
        return std::make_shared<const ControllerAsset>(std::move(ctrl));
    };
    m["override"] = [](const Json& doc, const std::string& name, std::string_view file,
                       const AssetResolver& a) -> AssetRef {
        Json body = doc;
        body.erase("type");
        // The base controller follows the same search order as the clips: beside this document
        // first, then from the root. Like ClipsBeside, the function owns copies of what it needs.
        ControllerResolver controllers = [a,
                                          folder = FolderOf(file)](std::string_view path) -> ControllerRef {
            return AssetPayload<AnimatorController>::From(FindBeside(a, folder, path));
        };
        auto over = AnimatorOverrideController::FromJson(body, name, controllers, ClipsBeside(a, file), file);
        if (!over) {
            ContentIssues::Collect(file, "", "malformed override controller");  // logged by its reader
            return nullptr;
        }
        return std::make_shared<const OverrideControllerAsset>(std::move(over));
    };
    // The map is local and ends with this function, so the loaders can be moved out of it.
    for (auto& [kind, loader] : m)
        AssetKinds::Register(kind, std::move(loader));
}

}  // namespace km
