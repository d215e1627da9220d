// savetool player DIR [--set KEY=VALUE ...]: prints the save record "player.bin" of a persistent
// folder in the protobuf text format (fields this schema does not know are shown by number), and
// says on stderr whether the file passes its check ("player.bin.check"; exit code 1 when it fails,
// after the print).
//
// --set changes dungeon fields first and writes the record as the game does (temporary file,
// check, rename, backup kept); a file that fails its check is not changed. Keys:
//   dungeon.refresh=<seconds> dungeon.round=N dungeon.map=N dungeon.stand=N dungeon.last=N
//   dungeon.passed=<id,id,...> dungeon.broken=<id,id,...> dungeon.bullet.<weapon>=<used>
// A bad key or value is a usage error (exit code 2) and changes nothing.
#include <google/protobuf/text_format.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlayerInfo.pb.h"
#include "SaveCommands.h"
#include "data/player/Player.h"
#include "data/player/PlayerInfoExtension.h"
#include "data/player/SaveFile.h"

namespace km::savetool {
namespace {

constexpr const char* kUsage = "usage: savetool player DIR [--set KEY=VALUE ...]\n";

using Info = corvane::data::PlayerInfo;
using Edit = std::function<void(Info&)>;

bool ParseInt(std::string_view text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end;
}

bool ParseIds(std::string_view text, std::vector<int32_t>& out) {
    out.clear();
    if (text.empty()) return true;
    size_t start = 0;
    for (;;) {
        const size_t comma = std::min(text.find(',', start), text.size());
        int32_t id = 0;
        if (!ParseInt(text.substr(start, comma - start), id)) return false;
        out.push_back(id);
        if (comma == text.size()) return true;
        start = comma + 1;
    }
}

// The edit a KEY=VALUE makes, or none when the key or the value is not understood.
std::optional<Edit> ParseEdit(const std::string& kv) {
    const size_t eq = kv.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = kv.substr(0, eq);
    const std::string_view value = std::string_view(kv).substr(eq + 1);
    using Setter = void (Info::*)(int32_t);
    const std::pair<const char*, Setter> plain[] = {
        {"dungeon.refresh", &Info::set_dungonrefreshtime},
        {"dungeon.round", &Info::set_dungonround},
        {"dungeon.map", &Info::set_dungonmapid},
        {"dungeon.stand", &Info::set_dungonstandinfoid},
        {"dungeon.last", &Info::set_lastdungonlevelcellinfoid},
    };
    int32_t n = 0;
    for (const auto& [name, setter] : plain)
        if (key == name) {
            if (!ParseInt(value, n)) return std::nullopt;
            return Edit([setter, n](Info& info) { (info.*setter)(n); });
        }
    std::vector<int32_t> ids;
    if (key == "dungeon.passed" || key == "dungeon.broken") {
        if (!ParseIds(value, ids)) return std::nullopt;
        const bool passed = key == "dungeon.passed";
        return Edit([passed, ids](Info& info) {
            auto* list = passed ? info.mutable_dungonpassedcells() : info.mutable_dungonbrokencells();
            list->Clear();
            for (int32_t id : ids)
                list->Add(id);
        });
    }
    constexpr std::string_view kBullet = "dungeon.bullet.";
    if (key.rfind(kBullet, 0) == 0) {
        int32_t weapon = 0;
        if (!ParseInt(std::string_view(key).substr(kBullet.size()), weapon) || !ParseInt(value, n) || n < 0 ||
            n > 10)
            return std::nullopt;
        return Edit([weapon, n](Info& info) {
            for (auto& e : *info.mutable_dungonbullets())
                if (e.key() == weapon) {
                    e.set_value(n);
                    return;
                }
            auto* e = info.add_dungonbullets();
            e->set_key(weapon);
            e->set_value(n);
        });
    }
    return std::nullopt;
}

int RunPlayer(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<Edit> edits;
    if (args.size() > 1 && (args[1] != "--set" || args.size() == 2)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (size_t i = 2; i < args.size(); ++i) {
        auto edit = ParseEdit(args[i]);
        if (!edit) {
            std::fprintf(stderr, "savetool player: cannot set '%s'; %s", args[i].c_str(), kUsage);
            return 2;
        }
        edits.push_back(std::move(*edit));
    }
    const auto file = std::filesystem::path(args[0]) / corvane::Player::kFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "savetool: cannot read %s\n", file.string().c_str());
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "savetool: cannot read %s\n", file.string().c_str());
        return 1;
    }
    // Printed as stored: entries of a repeated key are shown as they are in the file.
    corvane::data::PlayerInfo info;
    if (!info.ParseFromString(bytes)) {
        std::fprintf(stderr, "savetool: %s is not a player record\n", file.string().c_str());
        return 1;
    }
    if (!edits.empty()) {
        if (!ReportCheck("player", file, bytes)) {
            std::fprintf(stderr, "savetool: %s fails its check; not changed\n", file.string().c_str());
            return 1;
        }
        for (const Edit& edit : edits)
            edit(info);
        corvane::SaveFile out(file);
        std::string error;
        if (!out.Write(corvane::PlayerInfoExtension::Encode(info), error)) {
            std::fprintf(stderr, "savetool: cannot write %s: %s\n", file.string().c_str(), error.c_str());
            return 1;
        }
        return 0;
    }
    std::string text;
    google::protobuf::TextFormat::Printer printer;
    printer.PrintToString(info, &text);
    std::fputs(text.c_str(), stdout);
    return ReportCheck("player", file, bytes) ? 0 : 1;
}

const RegisterSaveCommand kRegister(
    {"player", "player DIR [--set K=V ...]  print the player record of DIR, or set dungeon fields",
     &RunPlayer});

}  // namespace
}  // namespace km::savetool
