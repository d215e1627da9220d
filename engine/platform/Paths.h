#pragma once
// Where the program's files live: the persistent folder (everything the program writes) and the
// read-only install folder (built-in data, "ReadWritePath.zip"). The runner sets both from
// --persist and --install; tests set them to temporary folders. Main thread only.

#include <filesystem>
#include <string_view>

namespace km {

class Paths {
public:
    // Empty until set. An empty folder means "relative to the working directory".
    static const std::filesystem::path& Persistent();
    static const std::filesystem::path& Install();
    static void SetPersistent(std::filesystem::path dir);
    static void SetInstall(std::filesystem::path dir);

    // `name` joined to the persistent / install folder.
    static std::filesystem::path PersistentFile(std::string_view name);
    static std::filesystem::path InstallFile(std::string_view name);

    // The application's data folder, where the developer tools read and write their files: the
    // folder the settings file names as `tools.dataFolder`, else the install folder.
    static std::filesystem::path DataFolder();

    // Both folders empty again.
    static void Reset();
};

}  // namespace km
