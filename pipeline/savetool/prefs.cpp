// savetool prefs DIR: prints the preference store of a persistent folder, one entry a line:
// `<key> <type> <value>`, keys sorted, texts as JSON strings. A value the store would drop is
// named on stderr.
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SaveCommands.h"
#include "engine/prefs/Preferences.h"

namespace km::savetool {
namespace {

int RunPrefs(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: savetool prefs DIR\n");
        return 2;
    }
    auto file = std::filesystem::path(args[0]) / Preferences::kFileName;
    Preferences::Store store;
    std::string error;
    std::vector<std::string> dropped;
    const bool read = Preferences::ReadFile(file, store, error, &dropped);
    for (const auto& line : dropped)
        std::fprintf(stderr, "savetool: %s\n", line.c_str());
    if (!read) {
        std::fprintf(stderr, "savetool: %s\n", error.c_str());
        return 1;
    }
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
    return 0;
}

const RegisterSaveCommand kRegister({"prefs", "prefs DIR      print the preference store of DIR", &RunPrefs});

}  // namespace
}  // namespace km::savetool
