/*
 * Looks up assets through two maps, first by joined key and then by bundle file, so several assets
 * of one file share a single opened bundle.
 */
#include "frame/res/CachedManager.h"

#include "engine/res/Bundle.h"
#include "frame/res/ResLoaderMgr.h"

km::AssetRef CachedManager::loadAsset(const std::string& asset_file, const std::string& asset_name) {
    const std::string key = asset_file + "/" + asset_name;
    // Tests for the entry, not its value, so a cached null also ends the search here.
    if (auto it = cachedObj.find(key); it != cachedObj.end()) return it->second;
    auto ab = cachedAb.find(asset_file);
    if (ab == cachedAb.end())
        ab = cachedAb.emplace(asset_file, Qel::Loader::ResLoaderMgr::Instance().loadOnlyAb(asset_file)).first;
    km::AssetRef asset = ab->second ? ab->second->LoadAsset(asset_name) : nullptr;
    cachedObj.emplace(key, asset);
    return asset;
}

void CachedManager::clearAll() {
    // Unload needs the pointers, so it runs before the maps are emptied.
    for (auto& [file, bundle] : cachedAb)
        if (bundle) bundle->Unload();
    cachedAb.clear();
    cachedObj.clear();
}
