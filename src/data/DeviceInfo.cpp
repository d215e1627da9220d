/*
 * Keeps the persistent and install folders as strings behind one mutex and builds file paths from
 * them. Both stay empty until a setter runs, and the first setter call also registers the reset
 * that empties them again.
 */
#include "data/DeviceInfo.h"

#include <mutex>

#include "data/UniqueGUID.h"
#include "engine/core/ServiceRegistry.h"

namespace {

struct State {
    std::mutex mutex;
    std::string streaming;  // _streaming
    std::string persist;    // _persist
};

State& GetState() {
    static State s;
    return s;
}

void RegisterResetOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        km::ServiceRegistry::RegisterReset("DeviceInfo", [] {
            std::lock_guard lock(GetState().mutex);
            GetState().streaming.clear();
            GetState().persist.clear();
        });
    });
}

}  // namespace

std::string DeviceInfo::PersistRootPath() {
    std::lock_guard lock(GetState().mutex);
    return GetState().persist;
}

std::string DeviceInfo::PersisitFullPath(const std::string& name) {
    // PersistRootPath takes and releases the mutex itself; holding it here would lock it twice.
    std::string root = PersistRootPath();
    // With no folder set, the bare name comes back and resolves against the working directory.
    if (root.empty()) return name;
    return (std::filesystem::path(root) / name).string();
}

std::string DeviceInfo::StreamingPath() {
    std::lock_guard lock(GetState().mutex);
    return GetState().streaming;
}

std::string DeviceInfo::GUID() {
    return UniqueGUID::getInstance().getUniqueIdetify();
}

void DeviceInfo::SetPersistentFolder(const std::filesystem::path& folder) {
    // Runs before the lock, so the registry is not called with the mutex held.
    RegisterResetOnce();
    std::lock_guard lock(GetState().mutex);
    GetState().persist = folder.string();
}

void DeviceInfo::SetInstallFolder(const std::filesystem::path& folder) {
    RegisterResetOnce();
    std::lock_guard lock(GetState().mutex);
    GetState().streaming = folder.string();
}
