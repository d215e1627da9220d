// savetool prefs DIR [--set KEY=INT] [--set-text KEY=TEXT] [--delete KEY]...: prints (or edits)
// the preference store of a persistent folder, one entry a line: `<key> <type> <value>`, keys
// sorted, texts as JSON strings. A value the store would drop is named on stderr.
//
// Edits apply in the order given and are written as the game writes the store (the same text,
// through a whole-file write), then the store is printed. The store keeps integers and texts
// apart: --set stores an integer, --set-text a text, whatever the key held before. A damaged
// file, or one holding a value the store would drop, is not edited (exit code 1); a missing file
// is created by an edit.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "SaveCommands.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/prefs/Preferences.h"

namespace km::savetool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "savetool prefs DIR [--set KEY=INT] [--set-text KEY=TEXT] [--delete KEY]...";

int Fail(const std::string& message) {
    std::fprintf(stderr, "savetool prefs: %s\n", message.c_str());
    return 1;
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "savetool prefs: %s (usage: %s)\n", message.c_str(), kUsage);
    return 2;
}

struct Edit {
    enum class Kind { SetInt, SetText, Delete } kind;
    std::string key;
    Preferences::Value value;
};

bool ParseInt(const std::string& text, int& out) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return false;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// Splits "KEY=VALUE" at its first '='; false without one or with an empty key.
bool SplitPair(const std::string& arg, std::string& key, std::string& value) {
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    return true;
}

void Print(const Preferences::Store& store) {
    for (auto& [key, value] : store) {
        std::string text;
        if (auto* i = std::get_if<int>(&value)) {
            text = std::to_string(*i);
        } else if (auto* f = std::get_if<float>(&value)) {
            char buf[64];
            text.assign(buf, std::to_chars(buf, buf + sizeof buf, *f).ptr);
        } else {
            text = nlohmann::json(std::get<std::string>(value)).dump();
        }
        std::printf("%s %s %s\n", key.c_str(), PreferenceTypeName(value), text.c_str());
    }
}

int RunPrefs(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("missing DIR");
    std::vector<Edit> edits;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& opt = args[i];
        const bool takesValue = opt == "--set" || opt == "--set-text" || opt == "--delete";
        if (!takesValue) return Usage("unknown argument '" + opt + "'");
        if (i + 1 >= args.size()) return Usage(opt + " needs a value");
        const std::string& arg = args[++i];
        Edit edit;
        if (opt == "--delete") {
            if (arg.empty()) return Usage("--delete needs a key");
            edit = {Edit::Kind::Delete, arg, {}};
        } else {
            std::string key, value;
            if (!SplitPair(arg, key, value)) return Usage(opt + " takes KEY=VALUE, not '" + arg + "'");
            if (opt == "--set") {
                int number = 0;
                if (!ParseInt(value, number)) return Usage("'" + value + "' is not a 32-bit integer");
                edit = {Edit::Kind::SetInt, key, number};
            } else {
                edit = {Edit::Kind::SetText, key, value};
            }
        }
        edits.push_back(std::move(edit));
    }

    const fs::path dir = args[0];
    const fs::path file = dir / Preferences::kFileName;
    std::error_code ec;
    if (!edits.empty() && !fs::is_directory(dir, ec)) return Fail(dir.string() + " is not a folder");
    const bool missing = !fs::exists(file, ec) && !ec;

    Preferences::Store store;
    std::string error;
    std::vector<std::string> dropped;
    if (!(missing && !edits.empty())) {
        const bool read = Preferences::ReadFile(file, store, error, &dropped);
        for (const auto& line : dropped)
            std::fprintf(stderr, "savetool prefs: %s\n", line.c_str());
        if (!read) return Fail(error);
    }
    if (!edits.empty()) {
        // Writing now would lose the values the reader dropped.
        if (!dropped.empty()) return Fail(file.string() + " holds values the store would drop; not changed");
        for (const Edit& edit : edits) {
            if (edit.kind == Edit::Kind::Delete)
                store.erase(edit.key);
            else
                store.insert_or_assign(edit.key, edit.value);
        }
        if (!AtomicWrite(file, Preferences::Serialize(store), error))
            return Fail("cannot write " + file.string() + ": " + error);
    }
    Print(store);
    return 0;
}

const RegisterSaveCommand kRegister({"prefs",
                                     "prefs DIR [--set KEY=INT] [--set-text KEY=TEXT] [--delete KEY]...   "
                                     "print or edit the preference store",
                                     &RunPrefs});

}  // namespace
}  // namespace km::savetool
