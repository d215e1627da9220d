#pragma once
// Where the program's files live on this device.
//
// On our platform the persistent folder (every file the game writes: "player.bin", "usr.bin",
// "salt.bin", the unzipped read-write data, bundle files) is the runner's --persist folder and
// the install-data folder the runner's --install folder: both are the engine's km::Paths, which
// the setters below also set. Unset, both are empty and file names are used as they stand.

#include <filesystem>
#include <string>

class DeviceInfo {
public:
    // The persistent folder (empty when not set).
    static std::string PersistRootPath();
    // `name` joined to the persistent folder (the name itself when the folder is not set).
    static std::string PersisitFullPath(const std::string& name);
    // The read-only install-data folder (empty when not set).
    static std::string StreamingPath();
    // The lasting device identifier of "id.bin" (made on first use).
    static std::string GUID();
    static std::string GetWPDocumentsPath() { return {}; }

    static void SetPersistentFolder(const std::filesystem::path& folder);
    static void SetInstallFolder(const std::filesystem::path& folder);
};
