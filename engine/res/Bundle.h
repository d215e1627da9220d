#pragma once
// Bundle files: "<path>.ab" in the persistent folder, a zip archive of resource documents with a
// manifest entry "manifest.json":
//   {"name": "field01",
//    "assets": {"Target": "Prefabs/Target.json", "TargetMat": "Materials/Target.json"},
//    "scenes": ["Scenes/Field01.json"]}
// Asset names are looked up case-insensitively. A bundle's documents refer to assets by path:
// a path naming one of the bundle's assets (by asset name or entry path) gets that one, any
// other path the built-in store's.
//
//   auto b = km::Bundles::Open("Fields/field01");          // Paths::Persistent()/"Fields/field01.ab"
//   auto t = b->LoadAsset<km::Template>("Target");
//   auto req = km::Bundles::OpenAsync("Fields/field01");   // ResourceRequest: GetBundle()
//   b->Unload();                                           // loaded assets stay alive
//
// Opening reads the whole archive (entries are small documents) and checks it: a file that is
// missing, not a zip, damaged, larger than 256 MiB unpacked, or whose manifest is malformed or
// names a missing entry gives one error line and null. Opening a bundle that is open returns the same bundle.
// Assets load on demand, once per open bundle (the same object each time). Scene documents of open bundles
// load by scene name through the scene manager (SceneDocuments.h). Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/res/Asset.h"
#include "engine/res/ResourceRequest.h"

namespace km {

class Bundle : public std::enable_shared_from_this<Bundle> {
public:
    const std::string& GetName() const { return name_; }
    const std::filesystem::path& GetFile() const { return file_; }
    bool IsLoaded() const { return loaded_; }

    bool Contains(std::string_view assetName) const;
    std::vector<std::string> GetAllAssetNames() const;
    // Entry paths of the scenes, in manifest order.
    const std::vector<std::string>& GetAllScenePaths() const { return scenes_; }

    // Null when the bundle has no such asset (silently) or is unloaded (one log line).
    AssetRef LoadAsset(std::string_view assetName);
    template <class T>
    std::shared_ptr<const T> LoadAsset(std::string_view assetName) {
        return std::dynamic_pointer_cast<const T>(LoadAsset(assetName));
    }
    std::shared_ptr<ResourceRequest> LoadAssetAsync(std::string_view assetName);
    // Every asset in manifest order (assets that fail to load are left out).
    std::vector<AssetRef> LoadAllAssets();
    std::shared_ptr<ResourceRequest> LoadAllAssetsAsync();
    // The scene document (an asset of kind "scene", engine/assets/SceneAsset.h) whose entry's
    // base name is `sceneName` (case-insensitive); null if none.
    AssetRef LoadScene(std::string_view sceneName);

    // Closes the bundle; objects and assets already loaded from it stay alive.
    void Unload();

    Bundle() = default;  // made by Bundles

private:
    friend class Bundles;
    AssetRef LoadEntry(const std::string& entry, const std::string& name);
    AssetRef Resolve(std::string_view path);

    std::string name_;
    std::filesystem::path file_;
    bool loaded_ = true;
    std::map<std::string, std::string> entries_;               // entry path -> text
    std::vector<std::pair<std::string, std::string>> assets_;  // (asset name, entry) in manifest order
    std::vector<std::string> scenes_;
    std::unordered_map<std::string, AssetRef> cache_;  // entry -> asset (null: failed)
};

// What a bundle holds, for writing one (the packer, tests).
struct BundleContents {
    std::string name;
    struct Item {
        std::string entry;      // path inside the archive
        std::string assetName;  // empty for a scene
        std::string text;       // the document
    };
    std::vector<Item> assets;
    std::vector<Item> scenes;
};

class Bundles {
public:
    // `path` below the persistent folder, without ".ab".
    static std::filesystem::path FileFor(std::string_view path);
    static std::shared_ptr<Bundle> Open(std::string_view path);
    static std::shared_ptr<Bundle> OpenFile(const std::filesystem::path& file);
    static std::shared_ptr<ResourceRequest> OpenAsync(std::string_view path);
    static std::shared_ptr<ResourceRequest> OpenFileAsync(const std::filesystem::path& file);
    // The open bundle of that file, or null.
    static std::shared_ptr<Bundle> FindOpen(const std::filesystem::path& file);
    static std::vector<std::shared_ptr<Bundle>> OpenBundles();

    // Writes a bundle file whole (temporary file, then rename). False with one log line.
    static bool Write(const std::filesystem::path& file, const BundleContents& contents);

    // Forgets every open bundle.
    static void Reset();
};

}  // namespace km
