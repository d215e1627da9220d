/*
 * Picks the folder of a content variant and copies its files over the defaults. The variant number
 * is either set from outside or derived from the id by calculate; both overwrite operations then
 * read it, and 0 makes them succeed without copying. Paths are built by appending the number to a
 * prefix, as in "v" + "2" = "v2".
 */
#include "frame/res/ABVersion.h"

#include <system_error>

#include "data/store/DeviceInfo.h"
#include "engine/platform/Directory.h"
#include "engine/platform/FileIO.h"

namespace fs = std::filesystem;

namespace {

// Copies one file whole: the target is replaced only once the copy is complete.
bool CopyWhole(const fs::path& from, const fs::path& to) {
    auto bytes = km::ReadFileBytes(from);
    if (!bytes) return false;
    return km::WriteFileAtomic(to,
                               std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Copies every file directly in `from` whose name passes `keep` into `to`.
template <class Keep>
bool CopyFilesOf(const fs::path& from, const fs::path& to, Keep keep) {
    // One failed file turns the result false but does not stop the loop; an empty folder counts as
    // success.
    bool ok = true;
    for (const fs::path& file : km::Directory::ListFiles(from)) {
        if (!keep(file)) continue;
        if (!CopyWhole(file, to / file.filename())) ok = false;
    }
    return ok;
}

}  // namespace

fs::path ABVersion::defaultCfgPath() {
    // The empty last part leaves a trailing separator on the path.
    return streamingPath() / "ReadWritePath" / "Config" / "";
}

std::string ABVersion::verCfgPath() {
    return (streamingPath() / "ReadWritePath" / "v").string();
}

fs::path ABVersion::streamingPath() {
    return fs::path(DeviceInfo::PersistRootPath());
}

bool ABVersion::needOverwrite(int ver) {
    return existABVersionDir(verCfgPath(), ver);
}

fs::path ABVersion::abVerCfgPath(int ver) {
    if (needOverwrite(ver)) return fs::path(verCfgPath() + std::to_string(ver));
    return defaultCfgPath();
}

bool ABVersion::overWriteCfg() const {
    // No variant, or a variant without a folder, is a success: the defaults stay as they are.
    if (!needOverwrite(_myVer)) return true;
    const fs::path target = defaultCfgPath();
    if (!km::Directory::Create(target)) return false;
    return CopyFilesOf(abVerCfgPath(_myVer), target, [](const fs::path&) { return true; });
}

void ABVersion::calculate() {
    _myVer = 0;
    if (_numOfVerKinds >= 2 && !_uuid.empty()) {
        int sum = 0;
        // Bytes are taken as unsigned so that those above 127 cannot make the sum, and so the
        // remainder, negative. Example: id "ab" gives 97 + 98 = 195; with 2 kinds the variant is
        // 1, with 3 kinds it is 0, meaning none.
        for (unsigned char c : _uuid)
            sum += c;
        _myVer = sum % _numOfVerKinds;
    }
}

bool ABVersion::existABVersionDir(const std::string& dir, int ver) {
    return ver > 0 && km::Directory::Exists(fs::path(dir + std::to_string(ver)));
}

std::optional<std::string> ABVersion::abVerPath(const std::string& dir, int ver) {
    // Unlike existABVersionDir, this puts no lower limit on the number: 0 looks for dir + "0".
    std::string path = dir + std::to_string(ver);
    if (km::Directory::Exists(fs::path(path))) return path;
    return std::nullopt;
}

bool ABVersion::overWriteAB() const {
    if (_myVer <= 0) return true;
    bool ok = true;
    for (const fs::path& dir : km::Directory::ListDirectories(streamingPath())) {
        const std::string variant = (dir / "v").string();
        // Folders without this variant are skipped and do not affect the result.
        if (!existABVersionDir(variant, _myVer)) continue;
        if (!CopyFilesOf(fs::path(variant + std::to_string(_myVer)), dir,
                         [](const fs::path& f) { return f.extension() == ".ab"; }))
            ok = false;
    }
    return ok;
}
