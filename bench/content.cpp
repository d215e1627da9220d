// Content layer costs: instantiating a 50-object template (objects with a component holding a
// few values and references each), and loading a 200-object scene document by name (reading,
// parsing, building and activating it, replacing the previous scene). Reports time per copy /
// per load.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/platform/FileIO.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"

namespace {

// The component each benchmark object carries: four plain values, and two handles that the
// documents fill through ref paths.
class Part : public km::Component {
public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    glm::vec3 offset{0.0f};
    km::Handle<km::GameObject> target;
    km::Handle<Part> peer;
};
// The type name and field names here must match the keys that Object writes into the JSON.
KM_COMPONENT(Part, "BenchPart", km::Field("speed", &Part::speed), km::Field("count", &Part::count),
             km::Field("label", &Part::label), km::Field("offset", &Part::offset),
             km::Field("target", &Part::target), km::Field("peer", &Part::peer));

// Objects named N0..N(n-1): a root with rows of children; each object's part refers to the root
// and to the previous object of its row.
nlohmann::json Object(const std::string& name, const std::string& prevPath, const std::string& rootPath) {
    nlohmann::json fields = {{"speed", 2.5}, {"count", 4}, {"label", name}, {"offset", {1, 2, 3}}};
    fields["target"] = {{"ref", rootPath}};
    // The first object of a row has no predecessor, so its peer is left out of the document.
    if (!prevPath.empty()) fields["peer"] = {{"ref", prevPath}};
    // The extra brace level around the component makes components an array with one object in it.
    return {{"name", name},
            {"transform", {{"position", {1, 0, 0}}}},
            {"components", {{{"type", "BenchPart"}, {"fields", fields}}}}};
}

// Builds exactly the requested number of objects, counting the root. For 50, a row takes up to (50
// - 1) / 7 = 7 children: the root and six rows of 8 make 49, and the seventh row's own object is
// the fiftieth, with no children.
nlohmann::json Tree(int objects, const std::string& rootName, const std::string& rootPath,
                    const std::string& prefix) {
    nlohmann::json root = Object(rootName, "", rootPath);
    root["children"] = nlohmann::json::array();
    const int rows = 7;
    int made = 1;
    for (int r = 0; r < rows && made < objects; ++r) {
        nlohmann::json row = Object("R" + std::to_string(r), "", rootPath);
        row["children"] = nlohmann::json::array();
        ++made;
        std::string prev;
        for (int i = 0; made < objects && i < (objects - 1) / rows; ++i, ++made) {
            const std::string name = "N" + std::to_string(i);
            row["children"].push_back(Object(name, prev, rootPath));
            // Paths must lead to the object from where the document is resolved: the template
            // passes no prefix and gets R0/N0, a scene block gets Block0/R0/N0.
            prev = prefix + "R" + std::to_string(r) + "/" + name;
        }
        root["children"].push_back(row);
    }
    return root;
}

void BM_InstantiateTemplate50(benchmark::State& state) {
    km::ServiceRegistry::ResetAll();
    nlohmann::json doc = {{"type", "template"}, {"root", Tree(50, "Rig", "", "")}};
    auto t = km::Template::FromJson(doc, "Rig", "Rig.json", {});
    if (!t) {
        state.SkipWithError("template did not load");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // The measured time covers the copy, its Destroy call and a share of the periodic flush.
        km::GameObject* o = km::Instantiate(*t);
        benchmark::DoNotOptimize(o);
        km::GameObject::Destroy(o);
        // No frame is stepped in this loop, so destroyed copies are flushed here, in batches of 64
        // copies or 3,200 objects, to keep them from piling up.
        if (++n % 64 == 0) km::SceneWorld::FlushDestroyed();
    }
    km::SceneWorld::FlushDestroyed();
    state.counters["objects"] = static_cast<double>(t->Tree().Nodes().size());
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_InstantiateTemplate50);

void BM_LoadScene200(benchmark::State& state) {
    km::ServiceRegistry::ResetAll();
    const auto dir = std::filesystem::temp_directory_path() / "km-bench-content";
    std::filesystem::create_directories(dir / "Scenes");
    nlohmann::json roots = nlohmann::json::array();
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Block" + std::to_string(i);
        // Four blocks of 50 objects make the 200; the block name serves as root name, root path
        // and path prefix.
        roots.push_back(Tree(50, name, name, name + "/"));
    }
    nlohmann::json doc = {{"type", "scene"}, {"roots", roots}};
    km::WriteFileAtomic(dir / "Scenes/Yard.json", doc.dump());
    // Must come before the loads, which find Yard by name under this root's Scenes folder.
    km::Resources::SetRoot(dir);
    for (auto _ : state) {
        km::Resources::ClearCache();  // read and parse the document every time
        km::Scene* s = km::SceneManager::LoadScene("Yard");
        benchmark::DoNotOptimize(s);
    }
    state.counters["objects"] = static_cast<double>(km::SceneWorld::LiveObjectCount());
    km::ServiceRegistry::ResetAll();
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing.
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadScene200);

}  // namespace

BENCHMARK_MAIN();
