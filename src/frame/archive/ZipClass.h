#pragma once
// Zip archive writers. Each archive is built in memory and written whole by the atomic writer
// (engine/platform/AtomicWrite.h: temporary file, flush, rename), so a failure never leaves half
// an archive and the old one stays as it was.

#include <string>

namespace Qel::Util {

class ZipClass {
public:
    // Writes `ZipedFile` as an archive with one entry "ZippedFile" holding the file's bytes at
    // `CompressionLevel` (0..9), copied `BlockSize` bytes at a time. A missing file logs
    // "The specified file <path> could not be found. Zipping aborderd" and gives false.
    static bool ZipFile(const std::string& FileToZip, const std::string& ZipedFile, int CompressionLevel,
                        int BlockSize);

    // Writes `zippedFolder` as an archive of every file below `folderToZip`. Entries are named
    // "<folder name>/<path inside the folder>" and dated now. Skipped: paths ending in ".DS_Store"
    // or ".meta", and paths containing any non-empty part of `exclude` split at '|'.
    static bool ZipDirectory(const std::string& folderToZip, const std::string& zippedFolder,
                             int CompressionLevel, const std::string& exclude);
};

}  // namespace Qel::Util
