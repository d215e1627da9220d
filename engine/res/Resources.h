#pragma once
// Resources: the built-in resource store. Its root is the install folder's "resources"
// (content/resources/ copied by the build) unless SetRoot chose another folder. Every *.json
// file below the root is a resource document (AssetKinds.h); its resource path is its path
// below the root without the extension, looked up case-insensitively ("unpack/failpanel" finds
// "UnPack/FailPanel.json").
//
//   auto tmpl = km::Resources::Load<km::Template>("Prefabs/Arm/Bow");   // null when missing
//   auto req = km::Resources::LoadAsync("UnPack/FailPanel");           // ResourceRequest.h
// (km::Instantiate("Prefabs/Arm/Bow", parent), engine/content/Instantiate.h, copies a template
// found by path.)
//
// The folder is indexed once (on first use after SetRoot or a reset), so a path that is not
// there answers null at once, without touching the disk and without a log line. Each loaded
// asset is kept for the process: loading a path again returns the same object. A document
// that fails to load logs one error line, leaves nothing behind and answers null from then on.
// Assets that documents refer to by path are loaded with them (a cycle is a load failure).
// Scene documents are found by their name (SceneByName) for the scene manager.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/Asset.h"
#include "engine/res/ResourceRequest.h"

namespace km {

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    // The folder in use (the install folder's "resources" by default; empty when neither is set).
    static std::filesystem::path Root();

    static AssetRef Load(std::string_view path);
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(Load(path));
    }
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
    static bool Exists(std::string_view path);

    // Resource paths as on disk (no extension), sorted.
    static std::vector<std::string> AllPaths();
    // File of a resource path; empty when there is none.
    static std::filesystem::path FileOf(std::string_view path);
    // Pairs of files (below the root) whose resource paths differ only in case; the first wins
    // lookups.
    static std::vector<std::pair<std::string, std::string>> CaseConflicts();

    // Scene documents by name (the file's base name, case-insensitive): the asset of a document
    // of kind "scene" (engine/assets/SceneAsset.h), null when none loads.
    static AssetRef SceneByName(std::string_view name);
    static bool HasScene(std::string_view name);

    // Drops the cached assets that nothing outside the cache holds any more (and failed loads);
    // returns how many went. Each is loaded again on its next use.
    static size_t DropUnreferenced();

    // Drops the cache and the index (the root stays unless reset by the ServiceRegistry).
    static void ClearCache();
    static void Reset();
};

}  // namespace km
