/*
 * Turns a data object's file name and kind into a path and leaves the reading and writing to
 * prefs_. One shared instance is made on first use and lives until a reset. Device-relevant files
 * go under the base folder, all others under the account folder.
 */
#include "data/store/LocalIOManager.h"

#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace Qel::Data {
namespace {

struct Single {
    std::mutex mutex;
    std::shared_ptr<LocalIOManager> instance;  // dsManager
};

// The reset drops the instance under the lock and destroys it outside.
Single& Store() {
    static km::Resettable<Single> s("Qel::Data::LocalIOManager", km::ResetLayer::Game, [](Single& single) {
        std::shared_ptr<LocalIOManager> old;
        {
            std::lock_guard lock(single.mutex);
            old = std::move(single.instance);
        }
    });
    return *s;
}

}  // namespace

std::shared_ptr<LocalIOManager> LocalIOManager::getInstance(const std::string& basePath) {
    {
        std::lock_guard lock(Store().mutex);
        // basePath counts only for the call that makes the instance; later callers get the
        // existing one whatever path they pass. The returned shared_ptr keeps it alive for its
        // holder even after a reset.
        if (Store().instance) return Store().instance;
    }
    // Built outside the lock: construction registers resets of its own.
    auto made = std::make_shared<LocalIOManager>(basePath);
    std::lock_guard lock(Store().mutex);
    if (!Store().instance) Store().instance = std::move(made);
    return Store().instance;
}

LocalIOManager::LocalIOManager(std::string basePath) : baseNonAccountPath(std::move(basePath)) {}

std::string LocalIOManager::generatePath(const std::string& fileName, DataObject::Relevant relevant) const {
    if (relevant == DataObject::Relevant::DeviceRelevant) {
        if (baseNonAccountPath.empty()) return fileName;
        return (std::filesystem::path(baseNonAccountPath) / fileName).string();
    }
    // Without an account folder the answer is empty, not the bare file name as in the device case,
    // so the caller can tell that there is no place for the file.
    if (baseAccountPath.empty()) return {};
    return (std::filesystem::path(baseAccountPath) / fileName).string();
}

bool LocalIOManager::WriteToLocalFileSystem(DataObject* obj, bool crypto) {
    if (!obj) return false;
    generatePath(*obj);
    return prefs_.saveValue(obj, crypto);
}

std::unique_ptr<DataObject> LocalIOManager::ReadFromLocalFileSystem(const DataObject& obj, bool decrypt) {
    std::string path = generatePath(obj.localFileName(), obj.KindOfRelevant());
    if (path.empty()) {
        km::Log::Errorf("LocalIOManager: no folder for {}", obj.localFileName());
        return nullptr;
    }
    // `obj` is only read here; the loaded object is a separate one that the caller owns.
    return prefs_.loadValue(path, obj, decrypt);
}

}  // namespace Qel::Data
