#include "Checker.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentIssues.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/res/AnimAssets.h"
#include "engine/res/Resources.h"
#include "engine/res/SceneAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneWorld.h"

namespace km::tools {
namespace {

namespace fs = std::filesystem;

struct Checker {
    std::vector<ContentIssue> issues;

    void Add(std::string file, std::string path, std::string message) {
        issues.push_back(ContentIssue{std::move(file), std::move(path), std::move(message), false});
    }

    // Operations of a tree node's components: true when `op` is one of them (of `typeName` only,
    // when given).
    static bool NodeHasOp(const TreeNode& node, const std::string& typeName, const std::string& op) {
        for (const TreeComponent& c : node.components) {
            if (!c.type || (!typeName.empty() && c.typeName != typeName)) continue;
            if (c.type->HasOp(op)) return true;
        }
        return false;
    }

    static std::vector<const AnimationClip*> ClipsOf(const AssetRef& asset) {
        std::vector<const AnimationClip*> out;
        if (auto clip = std::dynamic_pointer_cast<const ClipAsset>(asset)) out.push_back(clip->Clip().get());
        if (auto ctrl = std::dynamic_pointer_cast<const ControllerAsset>(asset))
            for (auto& c : ctrl->Controller()->Clips())
                out.push_back(c.get());
        return out;
    }

    void CheckTree(const ObjectTree& tree, const std::string& file) {
        const auto& nodes = tree.Nodes();
        for (const TreeNode& node : nodes) {
            for (const TreeComponent& comp : node.components) {
                for (const TreeFieldValue& v : comp.values) {
                    FieldVisit visit;
                    visit.binding = [&](const BindingValue& b, std::string_view path) {
                        if (b.target.IsNull()) return;
                        const TreeNode& target = nodes[b.target.node];
                        if (!NodeHasOp(target, b.componentType, b.op))
                            Add(file, std::string(path) + "/op",
                                fmt::format(
                                    "binding operation \"{}\" is not an operation of {} on \"{}\"", b.op,
                                    b.componentType.empty() ? std::string("any component") : b.componentType,
                                    target.name));
                    };
                    visit.asset = [&](const AssetRef& asset, std::string_view path) {
                        for (const AnimationClip* clip : ClipsOf(asset))
                            for (const AnimationEvent& e : clip->Events())
                                if (!NodeHasOp(node, "", e.function))
                                    Add(file, std::string(path),
                                        fmt::format(
                                            "clip event \"{}\" of clip \"{}\": no component of \"{}\" has "
                                            "that operation",
                                            e.function, clip->Name(), node.name));
                    };
                    v.binder->visit(v.value, visit, v.jsonPath);
                }
            }
        }
    }

    int Run(const fs::path& dir, bool quiet) {
        ContentIssues::SetQuiet(true);
        ContentIssues::SetCollector([this](const ContentIssue& i) { issues.push_back(i); });
        const fs::path layers = dir / "layers.json";
        if (!Layers::Load(layers)) Add("layers.json", "", "the project's layers document does not load");
        Resources::SetRoot(dir / "resources");
        for (auto& [a, b] : Resources::CaseConflicts())
            Add(b, "", fmt::format("resource path differs only in case from \"{}\"", a));
        for (const std::string& path : Resources::AllPaths()) {
            const std::string file =
                fs::relative(Resources::FileOf(path), dir / "resources").generic_string();
            AssetRef asset = Resources::Load(path);
            if (auto t = std::dynamic_pointer_cast<const Template>(asset)) {
                if (t->Root().name != t->GetName())
                    Add(file, "/root/name",
                        fmt::format("root name \"{}\" differs from the file name \"{}\"", t->Root().name,
                                    t->GetName()));
                CheckTree(t->Tree(), file);
                if (GameObject* o = Instantiate(*t)) GameObject::DestroyImmediate(o);
                SceneWorld::FlushDestroyed();
            } else if (auto s = std::dynamic_pointer_cast<const SceneAsset>(asset)) {
                CheckTree(s->Tree(), file);
            }
        }
        ContentIssues::SetCollector(nullptr);
        for (const ContentIssue& i : issues)
            std::printf("%s: %s: %s\n", i.file.c_str(), i.jsonPath.empty() ? "/" : i.jsonPath.c_str(),
                        i.message.c_str());
        if (!quiet)
            std::printf("content-check: %zu document(s), %zu problem(s)\n", Resources::AllPaths().size(),
                        issues.size());
        return issues.empty() ? 0 : 1;
    }
};

}  // namespace

int RunContentCheck(int argc, char** argv) {
    bool quiet = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--quiet") {
            quiet = true;
        } else if (dir.empty() && !a.empty() && a[0] != '-') {
            dir = a;
        } else {
            std::fprintf(stderr, "usage: content-check [--quiet] <content folder>\n");
            return 2;
        }
    }
    if (dir.empty() || !fs::is_directory(fs::path(dir) / "resources")) {
        std::fprintf(stderr, "content-check: '%s' has no resources/ folder\n", dir.c_str());
        return 2;
    }
    Checker checker;
    return checker.Run(dir, quiet);
}

}  // namespace km::tools
