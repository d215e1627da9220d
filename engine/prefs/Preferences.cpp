/*
 * Keeps typed values by key in memory under one mutex and saves them as a flat JSON object. Open
 * fills the map through ReadFile and ParseText, whose FlatReader takes the JSON parser's events;
 * the getters and setters then work on the map alone. Changes set dirty_, and Save or
 * FlushIfChanged goes through WriteLocked, which serializes the map and replaces the file
 * atomically. After a failed write, writeFailed_ holds back further flushes until something
 * changes. Open must come before the first write, since WriteLocked refuses an unopened store.
 */
#include "engine/prefs/Preferences.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/Directory.h"
#include "engine/platform/FileIO.h"

namespace km {

const char* PreferenceTypeName(const Preferences::Value& value) {
    // Case numbers are positions in the Value variant, so they must follow the order of its
    // alternatives.
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

Preferences& Preferences::Instance() {
    static Resettable<Preferences> instance("km.prefs.store", ResetLayer::Core,
                                            [](Preferences&) { Reset(); });
    return *instance;
}

// Clears the one instance in place, so references from Instance() stay good; unsaved changes are
// lost.
void Preferences::Reset() {
    auto& p = Instance();
    std::lock_guard lock(p.mutex_);
    p.dir_.clear();
    p.open_ = false;
    p.dirty_ = false;
    p.writeFailed_ = false;
    p.values_.clear();
}

namespace {

// A number beyond any range stops the JSON reader itself; it is read again as null (and dropped)
// this many times at most before the file counts as damaged.
constexpr int kMaxOutOfRange = 16;
constexpr int kNumberOverflow = 406;  // the JSON library's error id for such a number

// Builds a store from the reading events of one flat JSON object. A value the store cannot hold
// (a number that does not fit its kind, another type) drops its key with one message.
struct FlatReader {
    using Json = nlohmann::json;

    FlatReader(Preferences::Store& o, std::vector<std::string>& d,
               const std::map<std::string, std::string, std::less<>>& r)
        : out(o), dropped(d), outOfRange(r) {}

    Preferences::Store& out;
    std::vector<std::string>& dropped;
    const std::map<std::string, std::string, std::less<>>& outOfRange;  // key -> its number's text
    int depth = 0;
    bool sawObject = false;
    bool notObject = false;
    std::string current;  // the key of the value being read
    // The error that stopped the reader.
    size_t errorPosition = 0;
    std::string errorToken;
    int errorId = 0;

    void Drop(const std::string& why) {
        // A repeated key may have stored a value earlier; {"a":1,"a":null} must end without "a".
        out.erase(current);
        dropped.push_back(fmt::format("preference \"{}\": {}; dropped", current, why));
    }
    void Keep(Preferences::Value v) { out.insert_or_assign(current, std::move(v)); }
    // A value: the key's at depth 1, nothing inside a nested one, not an object at the top.
    template <class F>
    bool Value(F&& use) {
        // Returning false makes the parser stop, so a top-level 5 or [1] ends here.
        if (depth == 0) {
            notObject = true;
            return false;
        }
        if (depth == 1) use();
        return true;
    }
    bool NotHeld(const char* what) {
        return Value([&] { Drop(std::string(what) + " is not an int, float or string"); });
    }

    bool null() {
        return Value([&] {
            auto it = outOfRange.find(current);
            if (it != outOfRange.end())
                Drop(it->second + " is out of range");
            else
                Drop("null is not an int, float or string");
        });
    }
    bool boolean(bool) { return NotHeld("a boolean"); }
    bool binary(Json::binary_t&) { return NotHeld("binary data"); }
    bool number_integer(Json::number_integer_t v) {
        return Value([&] {
            // Negative numbers arrive here, others in number_unsigned: -2147483648 is kept,
            // -2147483649 is dropped.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                Keep(static_cast<int>(v));
            else
                Drop(fmt::format("{} does not fit an int", v));
        });
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return Value([&] {
            if (v <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
                Keep(static_cast<int>(v));
            else
                Drop(fmt::format("{} does not fit an int", v));
        });
    }
    bool number_float(Json::number_float_t, const std::string& text) {
        return Value([&] {
            // An integer too long for 64 bits arrives here too.
            if (text.find_first_of(".eE") == std::string::npos) {
                Drop(text + " does not fit an int");
                return;
            }
            // Read from the text, so the float is the nearest to it (not a rounded double).
            float f = 0;
            // 1e39 fits a double but not a float, so from_chars reports a range error and the key
            // is dropped.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
            if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(f))
                Keep(f);
            else
                Drop(text + " does not fit a float");
        });
    }
    bool string(std::string& v) {
        return Value([&] { Keep(std::move(v)); });
    }
    bool start_object(std::size_t) {
        if (depth == 0) sawObject = true;
        // For {"a":{"b":1}} this drops "a" at depth 1; the 1 then comes at depth 2, where Value
        // ignores it.
        if (depth == 1) Drop("an object is not an int, float or string");
        ++depth;
        return true;
    }
    bool end_object() {
        --depth;
        return true;
    }
    bool start_array(std::size_t) {
        if (!Value([&] { Drop("an array is not an int, float or string"); })) return false;
        ++depth;
        return true;
    }
    bool end_array() {
        --depth;
        return true;
    }
    bool key(std::string& k) {
        // Nested keys are skipped so that current still names the outer key.
        if (depth == 1) current = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        // Kept for ParseText, which decides from them whether to read again.
        errorPosition = position;
        errorToken = token;
        errorId = ex.id;
        return false;
    }
};

}  // namespace

// Parses again from the start after a number the parser refuses. For {"a":1,"b":1e999} the first
// pass stops at 1e999, the text becomes {"a":1,"b":null}, and the second pass keeps "a" and
// reports "b" with its old text. Sixteen such numbers are replaced; a seventeenth makes the text
// count as damaged.
bool Preferences::ParseText(std::string_view text, Store& out, std::string& error,
                            std::vector<std::string>* dropped) {
    std::string work(text);
    std::vector<std::string> lines;
    std::map<std::string, std::string, std::less<>> outOfRange;
    for (int attempt = 0;; ++attempt) {
        // Each pass reads from the beginning, so the results of the stopped pass must go.
        out.clear();
        lines.clear();
        FlatReader reader(out, lines, outOfRange);
        const bool ok = nlohmann::json::sax_parse(work, &reader);
        if (ok && reader.sawObject) break;
        // A number beyond any range: read as null, so only its key is dropped.
        const size_t len = reader.errorToken.size();
        // Retries only for a number error inside the object, and only when the reported token
        // stands right before the error position. The length test comes before the comparison so
        // that the subtraction cannot wrap below zero.
        const bool retry = !ok && !reader.notObject && reader.errorId == kNumberOverflow &&
                           attempt < kMaxOutOfRange && reader.depth >= 1 && len > 0 &&
                           len <= reader.errorPosition &&
                           work.compare(reader.errorPosition - len, len, reader.errorToken) == 0;
        if (!retry) {
            out.clear();
            error = "not a JSON object";
            return false;
        }
        // Deeper numbers need no entry: their outer key is dropped already.
        if (reader.depth == 1) outOfRange.insert_or_assign(reader.current, reader.errorToken);
        work.replace(reader.errorPosition - len, len, "null");
    }
    // Handed over only on success, so a damaged text gives no dropped-key messages.
    if (dropped) *dropped = std::move(lines);
    return true;
}

bool Preferences::ReadFile(const std::filesystem::path& file, Store& out, std::string& error,
                           std::vector<std::string>* dropped) {
    out.clear();
    if (dropped) dropped->clear();
    std::string text;
    bool missing = false;
    if (!TryReadFile(file, text, error, &missing)) {
        error =
            missing ? "no preference file " + file.string() : "cannot read preference file " + file.string();
        return false;
    }
    std::string why;
    if (ParseText(text, out, why, dropped)) return true;
    error = "preference file " + file.string() + " is damaged (" + why + ")";
    return false;
}

std::string Preferences::Serialize(const Store& store) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (auto& [key, v] : store) {
        if (auto* i = std::get_if<int>(&v)) {
            doc[key] = *i;
        } else if (auto* f = std::get_if<float>(&v)) {
            // JSON has no NaN or infinity: such a value is left out rather than written as null.
            if (!std::isfinite(*f)) {
                Log::Errorf("preference \"{}\": {} cannot be written; left out", key, *f);
                continue;
            }
            // Shortest text of the float, so 0.1f is written as 0.1 and reads back exactly.
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, *f);
            // Storing the float directly would widen it and write 0.10000000149011612; the double
            // read from "0.1" is written as 0.1. A whole 1.0f is written as 1.0, and its point
            // makes it read back as a float, not an int.
            double d = 0;
            std::from_chars(buf, res.ptr, d);
            doc[key] = d;
        } else {
            doc[key] = std::get<std::string>(v);
        }
    }
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw.
    return doc.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void Preferences::Open(const std::filesystem::path& dir) {
    std::lock_guard lock(mutex_);
    dir_ = dir;
    open_ = true;
    dirty_ = false;
    writeFailed_ = false;
    values_.clear();
    auto file = dir_ / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Infof("no preference file {}, starting empty", file.string());
        return;
    }
    std::string error;
    std::vector<std::string> dropped;
    // dirty_ stays false even when keys were dropped, so the file keeps them until a later save
    // rewrites it.
    const bool read = ReadFile(file, values_, error, &dropped);
    for (const auto& line : dropped)
        Log::Errorf("{} in {}", line, file.string());
    if (read) return;
    auto aside = file;
    aside += ".damaged";
    // Moved aside so the next save does not overwrite the damaged content; an earlier ".damaged"
    // file is replaced. A failed rename only changes the log line.
    std::filesystem::rename(file, aside, ec);
    Log::Errorf("{}; starting empty{}", error, ec ? "" : ", kept as " + aside.filename().string());
}

bool Preferences::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::filesystem::path Preferences::FilePath() const {
    std::lock_guard lock(mutex_);
    return dir_ / kFileName;
}

// A missing key gives the default silently; a value of another kind gives it with an error line.
// Kinds are not converted: GetFloat on a stored int 1 returns the default.
template <class T>
T Preferences::Get(std::string_view key, T def, const char* typeName) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    Log::Errorf("preference \"{}\" is a {}, not a {}; using the default", key, PreferenceTypeName(it->second),
                typeName);
    return def;
}

int Preferences::GetInt(std::string_view key, int def) const {
    return Get<int>(key, def, "int");
}
float Preferences::GetFloat(std::string_view key, float def) const {
    return Get<float>(key, def, "float");
}
std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    return Get<std::string>(key, std::string(def), "string");
}

void Preferences::Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Storing an equal value leaves dirty_ alone and spares a write. The kind counts too: int
        // 1 and float 1.0f differ, so that change is stored.
        if (it->second == value) return;
        it->second = std::move(value);
    }
    dirty_ = true;
    // A change gives FlushIfChanged another try after a failed write.
    writeFailed_ = false;
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    // Serialize would leave such a value out, so it is refused before it replaces the old one.
    if (!std::isfinite(value)) {
        Log::Errorf("preference \"{}\": {} cannot be stored", key, value);
        return;
    }
    Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
    writeFailed_ = false;
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
    writeFailed_ = false;
}

// The caller must hold mutex_, as this method does not take it. dirty_ is cleared only after the
// file is replaced, so a failure on the way keeps the changes pending.
bool Preferences::WriteLocked() {
    if (!open_) {
        Log::Error("preference store not opened; nothing written");
        writeFailed_ = true;
        return false;
    }
    std::string error;
    // AtomicWrite needs an existing folder; Create logs its own failure.
    if (!Directory::Create(dir_)) {
        writeFailed_ = true;
        return false;
    }
    if (!AtomicWrite(dir_ / kFileName, Serialize(values_), error)) {
        Log::Errorf("preference store not saved: {}", error);
        writeFailed_ = true;
        return false;
    }
    dirty_ = false;
    writeFailed_ = false;
    Trace::Emit("save", "prefs");
    return true;
}

bool Preferences::Save() {
    std::lock_guard lock(mutex_);
    // Writes even when nothing changed or the last write failed, unlike FlushIfChanged.
    return WriteLocked();
}

bool Preferences::FlushIfChanged() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    // A caller that flushes often would otherwise repeat the failing write and its log line each
    // time. A change, a successful Save or a new Open lifts this.
    if (writeFailed_) return false;
    return WriteLocked();
}

bool Preferences::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

Preferences::Store Preferences::Entries() const {
    std::lock_guard lock(mutex_);
    // A copy made under the lock, so the caller may walk it while others change the store.
    return values_;
}

}  // namespace km
