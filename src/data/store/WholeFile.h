#pragma once
// Whole-file reads and writes for the framework's data files. A write goes to "<path>.tmp"
// beside the file, is flushed to disk and renamed over the old file, so a crash leaves either
// the old file or the new one, never half of one.

#include <filesystem>
#include <string>
#include <string_view>

namespace Qel::Data {

// False with the reason in `error` (the temporary file is removed).
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);
// False with the reason in `error`; `missing` tells a file that does not exist.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error,
                   bool* missing = nullptr);

}  // namespace Qel::Data
