#pragma once
// The optional settings file "settings.json" of the persistent folder: one JSON object whose
// text values are read by dotted key ("net.gmsHost" names {"net":{"gmsHost":...}}; a top-level
// key with the dots in it is read too). Read once at start (Load), never written by the game.
// Absent file: every key is empty. A file that does not read (not JSON, not an object) logs one
// error line and counts as absent; a value that is not text reads as empty.
// Tests set keys directly (Set). Main thread. The reset ("km.platform.settings") empties it.

#include <filesystem>
#include <string>
#include <string_view>

namespace km {

class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";

    // Reads the file; false (and no keys) when it is absent or does not read.
    static bool Load(const std::filesystem::path& file);
    // The same from a text (the loader's own step).
    static bool Parse(std::string_view text);
    static std::string Get(std::string_view key);
    static void Set(std::string_view key, std::string_view value);
    static void Reset();
};

}  // namespace km
