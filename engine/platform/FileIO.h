#pragma once
// Whole-file reads, and the logging form of the atomic write (AtomicWrite.h: temporary file,
// flush, rename, so a crash never leaves half a file). Failures write one log line and return
// false / nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AtomicWrite.h"

namespace km {

// Whole file as bytes / text; nothing (and one log line) when missing or unreadable.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// Whole file as text without a log line: false with the reason in `error` ("cannot open <path>:
// <reason>", "cannot read <path>: read error"); `missing` (when given) tells a file that does not
// exist.
bool TryReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error,
                 bool* missing = nullptr);

// AtomicWrite (synced) with its failure logged as one error line. The folder must exist.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

}  // namespace km
