/*
 * Answers folder and identifier queries by forwarding to km::Paths and UniqueGUID, with no state
 * of its own.
 */
#include "data/store/DeviceInfo.h"

#include "data/store/UniqueGUID.h"
#include "engine/platform/Paths.h"

std::string DeviceInfo::PersistRootPath() {
    return km::Paths::Persistent().string();
}

std::string DeviceInfo::PersisitFullPath(const std::string& name) {
    std::string root = PersistRootPath();
    if (root.empty()) return name;
    // `name` must be relative: joining an absolute path drops the root. Root "/data" and "usr.bin"
    // give "/data/usr.bin".
    return (std::filesystem::path(root) / name).string();
}

std::string DeviceInfo::StreamingPath() {
    return km::Paths::Install().string();
}

std::string DeviceInfo::GUID() {
    return UniqueGUID::getInstance().getUniqueIdetify();
}

void DeviceInfo::SetPersistentFolder(const std::filesystem::path& folder) {
    km::Paths::SetPersistent(folder);
}

void DeviceInfo::SetInstallFolder(const std::filesystem::path& folder) {
    km::Paths::SetInstall(folder);
}
