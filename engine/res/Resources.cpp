/*
 * Finds JSON documents below a root folder and turns them into shared, cached assets. Lookups
 * first make sure the index exists, then reduce the path to a key; LoadKey does not build the
 * index itself, so its callers must. A load answers from the cache or reads the file and hands its
 * text to AssetKinds, with a callback that leads back into Resources::Load for the assets it
 * refers to. Scene lookup starts from base names and ends in the same LoadKey. The index, cache
 * and cycle guard share one State and are cleared together.
 */
#include "engine/res/Resources.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/res/AssetKinds.h"
#include "engine/res/ContentIssues.h"
#include "engine/res/ResourcePath.h"

namespace km {

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string path;  // as on disk, no extension
    fs::path file;
    std::string label;  // the file below the root, for issue reports
};

// The maps are joined by the key from ResourceKey; byBaseName and isScene hold keys, not paths,
// and lead to a file only through index.
struct State {
    fs::path root;
    bool rootSet = false;
    bool indexed = false;
    std::unordered_map<std::string, Entry> index;  // key -> entry
    std::vector<std::pair<std::string, std::string>> conflicts;
    std::unordered_multimap<std::string, std::string> byBaseName;  // lower-cased base name -> key
    std::unordered_map<std::string, bool> isScene;                 // key -> document type is "scene"
    std::unordered_map<std::string, AssetRef> cache;               // key -> asset (null: failed)
    std::set<std::string> loading;
};

State& S() {
    static Resettable<State> s("km.res.store", ResetLayer::Systems);
    return *s;
}

void BuildIndex() {
    auto& s = S();
    if (s.indexed) return;
    // Set before the early returns, so a missing root is not probed again on each lookup; the
    // index stays empty until ClearCache.
    s.indexed = true;
    const fs::path root = Resources::Root();
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && ToLowerAscii(it->path().extension().string()) == ".json")
            files.push_back(it->path());
    }
    // Directory iteration order is unspecified. Sorting fixes which of two files with the same key
    // is indexed, since emplace below keeps the first.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        // Every file found is `root` joined with its path below it, so that path is read off the
        // name alone, without asking the file system (resolving each name costs many calls).
        std::string rel = f.lexically_relative(root).generic_string();
        // Cuts the extension by length and keeps the case: "UnPack/FailPanel.json" has 21
        // characters, less 5 gives "UnPack/FailPanel".
        std::string path = rel.substr(0, rel.size() - f.extension().string().size());
        std::string key = ResourceKey(path);
        auto [it, inserted] = s.index.emplace(key, Entry{path, f, rel});
        if (!inserted) {
            s.conflicts.emplace_back(it->second.label, rel);
            continue;
        }
        s.byBaseName.emplace(ToLowerAscii(ResourceBaseName(path)), key);
    }
}

AssetRef LoadKey(const std::string& key) {
    auto& s = S();
    // A cached null counts as a hit, so a document that failed is neither read nor reported again.
    if (auto c = s.cache.find(key); c != s.cache.end()) return c->second;
    auto e = s.index.find(key);
    if (e == s.index.end()) return nullptr;
    const std::string file = e->second.label;
    // The key is still here only while an outer call is loading the same document: with A -> B ->
    // A, the inner load of A stops here instead of recursing without end. This null is not cached;
    // the outer call stores its own result.
    if (s.loading.count(key)) {
        ContentIssues::Report(file, "", "cyclic reference: the document refers to itself through its assets",
                              true);
        return nullptr;
    }
    s.loading.insert(key);
    AssetRef asset;
    if (auto text = ReadFileText(e->second.file)) {
        asset = AssetKinds::LoadText(*text, ResourceBaseName(e->second.path), file,
                                     [](std::string_view p) { return Resources::Load(p); });
    }
    s.loading.erase(key);
    // Stored only after the nested loads have returned, and stored even when null.
    s.cache[key] = asset;
    return asset;
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    auto& s = S();
    s.root = std::move(root);
    // The flag, not an empty path, marks a chosen root, so SetRoot with an empty path gives an
    // empty store rather than the install folder.
    s.rootSet = true;
    ClearCache();
}

fs::path Resources::Root() {
    auto& s = S();
    if (s.rootSet) return s.root;
    if (Paths::Install().empty()) return {};
    return Paths::Install() / "resources";
}

AssetRef Resources::Load(std::string_view path) {
    BuildIndex();
    return LoadKey(ResourceKey(path));
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    // The path is copied into the request because the caller's view may be gone by its last step.
    // The load itself runs whole in that step, on the same route as Load.
    return ResourceRequest::Start(std::string(path),
                                  [](ResourceRequest& r) { r.SetAsset(Load(r.GetPath())); });
}

bool Resources::Exists(std::string_view path) {
    BuildIndex();
    return S().index.count(ResourceKey(path)) > 0;
}

std::vector<std::string> Resources::AllPaths() {
    BuildIndex();
    std::vector<std::string> out;
    for (auto& [k, e] : S().index)
        out.push_back(e.path);
    std::sort(out.begin(), out.end());
    return out;
}

fs::path Resources::FileOf(std::string_view path) {
    BuildIndex();
    auto it = S().index.find(ResourceKey(path));
    return it == S().index.end() ? fs::path() : it->second.file;
}

std::vector<std::pair<std::string, std::string>> Resources::CaseConflicts() {
    BuildIndex();
    return S().conflicts;
}

AssetRef Resources::SceneByName(std::string_view name) {
    BuildIndex();
    auto& s = S();
    // Candidates: documents of that base name (or that path) whose type is "scene".
    std::vector<std::string> keys;
    auto range = s.byBaseName.equal_range(ToLowerAscii(name));
    for (auto it = range.first; it != range.second; ++it)
        keys.push_back(it->second);
    // Equal base names come out of the multimap in no set order; sorting by key makes the choice
    // repeatable.
    std::sort(keys.begin(), keys.end());
    // A name with a slash is also tried as a full path, ahead of the base name matches.
    if (name.find('/') != std::string_view::npos) keys.insert(keys.begin(), ResourceKey(name));
    for (const std::string& key : keys) {
        auto e = s.index.find(key);
        if (e == s.index.end()) continue;
        auto known = s.isScene.find(key);
        // The type is peeked at once per key and remembered, so documents that are not scenes are
        // not parsed again or loaded as assets.
        if (known == s.isScene.end()) {
            bool scene = false;
            std::error_code ec;
            if (auto text =
                    fs::is_regular_file(e->second.file, ec) ? ReadFileText(e->second.file) : std::nullopt) {
                auto doc = nlohmann::json::parse(*text, nullptr, false);
                scene = doc.is_object() && doc.contains("type") && doc["type"] == "scene";
            }
            known = s.isScene.emplace(key, scene).first;
        }
        // The first scene document decides: if it fails to load, the answer is null and later
        // candidates are not tried.
        if (known->second) return LoadKey(key);
    }
    return nullptr;
}

bool Resources::HasScene(std::string_view name) {
    return SceneByName(name) != nullptr;
}

size_t Resources::DropUnreferenced() {
    auto& cache = S().cache;
    size_t dropped = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 is the cache's own reference. An asset that another asset still holds has a
        // higher count and stays.
        if (!it->second || it->second.use_count() == 1) {
            it = cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

// Assets already handed out live on through their shared pointers, but loading the same path again
// makes a new object.
void Resources::ClearCache() {
    auto& s = S();
    s.indexed = false;
    s.index.clear();
    s.conflicts.clear();
    s.byBaseName.clear();
    s.isScene.clear();
    s.cache.clear();
    s.loading.clear();
}

void Resources::Reset() {
    ClearCache();
    S().root.clear();
    S().rootSet = false;
}

}  // namespace km
