#pragma once
// The preference store: a small key-value store of integers, floats and texts kept in one file,
// "prefs.json", in a folder given to Open (the game passes the persistent folder, tests a fresh
// temporary one).
//
// - Get with a default: a missing key gives the default; a key stored as another type gives the
//   default and one log line. Set replaces the value and its type.
// - Writes go to "prefs.json.tmp", are flushed and renamed over the old file, so a crash leaves
//   the old file whole; each write emits a `save prefs` trace line. The frame loop calls
//   FlushIfChanged() at the end of every frame; pause and quit call OnPause()/OnQuit(), which
//   always write.
// - A missing file reads as empty with one info line; a damaged one (not a JSON object) reads as
//   empty with one error line and is kept aside as "prefs.json.damaged" so nothing saved is lost.
//   A value the store cannot hold (an integer outside int, a number outside float or one that
//   would read as zero, null, a boolean, an object, an array) drops only its key, with one error
//   line each; the other keys are kept.
// File format: one JSON object, keys sorted, integers as JSON integers, floats as JSON numbers
// with a fraction or exponent, texts as JSON strings.
// Thread-safe (one lock); the file is written on the calling thread.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace km {

class Preferences {
public:
    using Value = std::variant<int, float, std::string>;
    using Store = std::map<std::string, Value, std::less<>>;

    static constexpr std::string_view kFileName = "prefs.json";

    static Preferences& Instance();

    // Reads the store of `dir` (the folder is made on the first write). Unsaved changes are lost.
    void Open(const std::filesystem::path& dir);
    bool IsOpen() const;
    std::filesystem::path FilePath() const;

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetInt(std::string_view key, int value);
    // A NaN or infinite value is refused with one log line (JSON cannot hold it).
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file now. False (one log line) when not open or the write failed; the changes
    // stay pending then.
    bool Save();
    // Writes only when something changed since the last write (the frame loop's end of frame).
    // After a failed write it waits for the next change, so a full disk logs once, not per frame.
    bool FlushIfChanged();
    bool HasUnsavedChanges() const;
    // The application paused / is quitting: the store is written.
    bool OnPause() { return Save(); }
    bool OnQuit() { return Save(); }

    // Every entry, sorted by key (for tools).
    Store Entries() const;

    // Reads a store file without side effects: false with `error` set when it is missing or
    // damaged. A value the store cannot hold drops only its key, with one message in `dropped`.
    static bool ReadFile(const std::filesystem::path& file, Store& out, std::string& error,
                         std::vector<std::string>* dropped = nullptr);
    // The same for a file's text (`error` without the file's name).
    static bool ParseText(std::string_view text, Store& out, std::string& error,
                          std::vector<std::string>* dropped = nullptr);
    // The file's text for a store. A NaN or infinite float is left out (one log line): JSON
    // cannot hold it.
    static std::string Serialize(const Store& store);

    // A fresh, closed, empty store (nothing is written).
    static void Reset();

private:
    template <class T>
    T Get(std::string_view key, T def, const char* typeName) const;
    void Set(std::string_view key, Value value);
    bool WriteLocked();

    mutable std::mutex mutex_;
    std::filesystem::path dir_;
    bool open_ = false;
    bool dirty_ = false;
    bool writeFailed_ = false;  // FlushIfChanged waits for the next change before retrying
    Store values_;
};

const char* PreferenceTypeName(const Preferences::Value& value);

}  // namespace km
