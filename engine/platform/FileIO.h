#pragma once
// Whole-file reads and writes. A file written whole goes to "<path>.tmp" beside it, is flushed
// to disk and renamed over the old one, so a crash never leaves half a file: the old file stays
// whole until the rename. Failures write one log line and return false / nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace km {

// The temporary file a whole-file write goes through ("<path>.tmp").
std::filesystem::path TempPathFor(const std::filesystem::path& path);

// Whole file as bytes / text; nothing (and one log line) when missing or unreadable.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// Writes the temporary file and flushes it, without renaming: the first half of WriteFileAtomic.
bool WriteTempFile(const std::filesystem::path& path, std::string_view data);
// Temp file + flush + rename over `path`. The folder must exist.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

}  // namespace km
