#include "engine/prefs/Preferences.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/platform/Directory.h"
#include "engine/platform/FileIO.h"

namespace km {

const char* PreferenceTypeName(const Preferences::Value& value) {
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

void Preferences::Reset() {
    auto& p = Instance();
    std::lock_guard lock(p.mutex_);
    p.dir_.clear();
    p.open_ = false;
    p.dirty_ = false;
    p.writeFailed_ = false;
    p.values_.clear();
}

bool Preferences::ReadFile(const std::filesystem::path& file, Store& out, std::string& error) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = "no preference file " + file.string();
        return false;
    }
    std::string text;
    {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) {
            error = "cannot read preference file " + file.string();
            return false;
        }
        char buf[8192];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "preference file " + file.string() + " is damaged (not a JSON object)";
        return false;
    }
    for (auto& [key, v] : doc.items()) {
        if (v.is_number_integer()) {
            bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                            : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                  v.get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                error = "preference file " + file.string() + " is damaged (key \"" + key + "\" out of range)";
                out.clear();
                return false;
            }
            out.emplace(key, static_cast<int>(v.get<int64_t>()));
        } else if (v.is_number_float()) {
            out.emplace(key, static_cast<float>(v.get<double>()));
        } else if (v.is_string()) {
            out.emplace(key, v.get<std::string>());
        } else {
            error = "preference file " + file.string() + " is damaged (key \"" + key +
                    "\" has no int, float or string)";
            out.clear();
            return false;
        }
    }
    return true;
}

std::string Preferences::Serialize(const Store& store) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (auto& [key, v] : store) {
        if (auto* i = std::get_if<int>(&v)) {
            doc[key] = *i;
        } else if (auto* f = std::get_if<float>(&v)) {
            // Shortest text of the float, so 0.1f is written as 0.1 and reads back exactly.
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, *f);
            double d = 0;
            std::from_chars(buf, res.ptr, d);
            doc[key] = d;
        } else {
            doc[key] = std::get<std::string>(v);
        }
    }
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
    if (ReadFile(file, values_, error)) return;
    auto aside = file;
    aside += ".damaged";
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
        if (it->second == value) return;
        it->second = std::move(value);
    }
    dirty_ = true;
    writeFailed_ = false;
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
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

bool Preferences::WriteLocked() {
    if (!open_) {
        Log::Error("preference store not opened; nothing written");
        writeFailed_ = true;
        return false;
    }
    if (!Directory::Create(dir_) || !WriteFileAtomic(dir_ / kFileName, Serialize(values_))) {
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
    return WriteLocked();
}

bool Preferences::FlushIfChanged() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    if (writeFailed_) return false;
    return WriteLocked();
}

bool Preferences::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

Preferences::Store Preferences::Entries() const {
    std::lock_guard lock(mutex_);
    return values_;
}

}  // namespace km
