#pragma once
// CachedManager: a cache of opened bundle files and of the assets taken from them (the base of
// the per-match target registry).
//
//   loadAsset(file, name): the asset cached under "<file>/<name>"; else the bundle of `file`
//   (cached, or opened synchronously with ResLoaderMgr::loadOnlyAb: "<file>.ab" in the persistent
//   folder, then cached), its asset `name` loaded and cached under the joined key. Null results
//   are cached like any other: a missing bundle or asset is not looked for again until clearAll.
//   clearAll(): unloads every cached bundle (assets already loaded stay alive), empties both maps.
//
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "engine/res/Asset.h"

namespace km {
class Bundle;
}

class CachedManager {
public:
    virtual ~CachedManager() = default;

    km::AssetRef loadAsset(const std::string& asset_file, const std::string& asset_name);
    void clearAll();

protected:
    std::map<std::string, std::shared_ptr<km::Bundle>> cachedAb;
    std::map<std::string, km::AssetRef> cachedObj;
};
