// savetool player DIR [--set KEY=VALUE ...]: prints the save record "player.bin" of a persistent
// folder in the protobuf text format (fields this schema does not know are shown by number), and
// says on stderr whether the file passes its check ("player.bin.check"; exit code 1 when it fails,
// after the print).
//
// --set (repeatable, each followed by one or more KEY=VALUE) changes fields first, in the order
// given, and writes the record as the game does (temporary file, check, rename, backup kept); a
// file that fails its check is not changed. Keys:
//   dungeon.refresh=<seconds> dungeon.round=N dungeon.map=N dungeon.stand=N dungeon.last=N
//   dungeon.passed=<id,id,...> dungeon.broken=<id,id,...> dungeon.bullet.<weapon>=<used>
//   dollars=N diamonds=N keys=N (0 or more)
//   weapon.<id>=Inactive|InStock|Own   the weapon's state
//   inuse.<id>  (or inuse.<id>=1)      the weapon in use for its type, the type read from the
//                                      Weapon row of the folder's table file
//                                      (ReadWritePath/Config/TableData.bin)
//   fragments.<id>=N  bullets.<id>=N   collected fragments, bullets in stock (0 or more)
//   equip.<piece>=C[/T]                a mate equipment piece's collected fragments C and the
//                                      temporary ones T (at most C) still to fly in (none
//                                      without /T)
//   mate.<id>=Collecting|Own           a mate's state
//   curMate=<id>                       the selected mate
//   talentPoints=N drawCount=N         talent points, talent draws made (0 or more)
//   talent.<id>=N                      a talent's level (0 or more)
//   treasure.<gunID>=N                 the opened treasure boxes of a prize, as bits (0 to 7)
// A bad key or value (or an inuse id without a row) is a usage error (exit code 2) and changes
// nothing.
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
#include "data/tables/DataManager.h"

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

// Sets `key` to `value` in a repeated key/value entry list (an entry added when missing).
template <class List, class V>
void SetEntry(List& list, int32_t key, V value) {
    for (auto& e : list)
        if (e.key() == key) {
            e.set_value(value);
            return;
        }
    auto* e = list.Add();
    e->set_key(key);
    e->set_value(value);
}

// The weapon type of `id` in the table file of the persistent folder `dir`; none with one line.
std::optional<int32_t> WeaponTypeOf(const std::filesystem::path& dir, int32_t id) {
    const auto file = dir / "ReadWritePath" / "Config" / "TableData.bin";
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TableFileResult tables = DataManager::Stream2Config(bytes);
    if (!tables.tables) {
        std::fprintf(stderr, "savetool player: cannot read the tables %s: %s\n", file.string().c_str(),
                     tables.error.c_str());
        return std::nullopt;
    }
    const corvane::WeaponDefine* row = tables.tables->GetWeaponByid(id);
    if (!row) {
        std::fprintf(stderr, "savetool player: no Weapon row %d in %s\n", id, file.string().c_str());
        return std::nullopt;
    }
    return row->weaponType;
}

// The weapon edits: weapon.<id>, inuse.<id>, fragments.<id>, bullets.<id>.
std::optional<Edit> ParseWeaponEdit(const std::string& key, std::string_view value, bool hasValue,
                                    const std::filesystem::path& dir) {
    const size_t dot = key.find('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string_view family = std::string_view(key).substr(0, dot);
    int32_t id = 0;
    if (!ParseInt(std::string_view(key).substr(dot + 1), id)) return std::nullopt;
    if (family == "inuse") {
        if (hasValue && value != "1") return std::nullopt;
        const std::optional<int32_t> type = WeaponTypeOf(dir, id);
        if (!type) return std::nullopt;
        return Edit([id, t = *type](Info& info) { SetEntry(*info.mutable_weaponsinuse(), t, id); });
    }
    if (!hasValue) return std::nullopt;
    if (family == "weapon") {
        const std::pair<std::string_view, corvane::data::WeaponState> states[] = {
            {"Inactive", corvane::data::Inactive},
            {"InStock", corvane::data::InStock},
            {"Own", corvane::data::Own}};
        for (const auto& [name, state] : states)
            if (value == name)
                return Edit([id, st = state](Info& info) { SetEntry(*info.mutable_weapons(), id, st); });
        return std::nullopt;
    }
    int32_t n = 0;
    if (!ParseInt(value, n) || n < 0) return std::nullopt;
    if (family == "fragments")
        return Edit([id, n](Info& info) { SetEntry(*info.mutable_weaponfragments(), id, n); });
    if (family == "bullets")
        return Edit([id, n](Info& info) { SetEntry(*info.mutable_weaponsbullets(), id, n); });
    return std::nullopt;
}

// The mate edits: equip.<piece>=C[/T], mate.<id>=Collecting|Own, curMate=<id>.
std::optional<Edit> ParseMateEdit(const std::string& key, std::string_view value) {
    int32_t id = 0;
    if (key == "curMate") {
        if (!ParseInt(value, id) || id < 0) return std::nullopt;
        return Edit([id](Info& info) { info.set_curmateselect(id); });
    }
    const size_t dot = key.find('.');
    if (dot == std::string::npos || !ParseInt(std::string_view(key).substr(dot + 1), id)) return std::nullopt;
    const std::string_view family = std::string_view(key).substr(0, dot);
    if (family == "mate") {
        const std::pair<std::string_view, corvane::data::MateState> states[] = {
            {"Collecting", corvane::data::MateCollecting}, {"Own", corvane::data::MateOwn}};
        for (const auto& [name, state] : states)
            if (value == name)
                return Edit([id, st = state](Info& info) { SetEntry(*info.mutable_matestates(), id, st); });
        return std::nullopt;
    }
    if (family != "equip") return std::nullopt;
    const size_t slash = value.find('/');
    int32_t collected = 0;
    int32_t temporary = 0;
    if (!ParseInt(value.substr(0, slash), collected) || collected < 0) return std::nullopt;
    const bool hasTemp = slash != std::string_view::npos;
    if (hasTemp && (!ParseInt(value.substr(slash + 1), temporary) || temporary < 0 || temporary > collected))
        return std::nullopt;
    return Edit([id, collected, temporary, hasTemp](Info& info) {
        SetEntry(*info.mutable_fragmentcollected(), id, collected);
        auto* temp = info.mutable_tempfragments();
        for (int i = 0; i < temp->size(); ++i)
            if (temp->Get(i).key() == id) {
                temp->DeleteSubrange(i, 1);
                break;
            }
        if (hasTemp) SetEntry(*temp, id, temporary);
    });
}

// The talent and treasure edits: talentPoints=N, drawCount=N, talent.<id>=N, treasure.<gunID>=N.
std::optional<Edit> ParseTalentEdit(const std::string& key, std::string_view value) {
    int32_t n = 0;
    if (!ParseInt(value, n) || n < 0) return std::nullopt;
    if (key == "talentPoints") return Edit([n](Info& info) { info.set_talentpoint(n); });
    if (key == "drawCount") return Edit([n](Info& info) { info.set_drawtalentcount(n); });
    const size_t dot = key.find('.');
    int32_t id = 0;
    if (dot == std::string::npos || !ParseInt(std::string_view(key).substr(dot + 1), id)) return std::nullopt;
    const std::string_view family = std::string_view(key).substr(0, dot);
    if (family == "talent")
        return Edit([id, n](Info& info) { SetEntry(*info.mutable_talentskills(), id, n); });
    if (family == "treasure" && n <= 7)
        return Edit([id, n](Info& info) { SetEntry(*info.mutable_treasurestates(), id, n); });
    return std::nullopt;
}

// The edit a KEY=VALUE makes, or none when the key or the value is not understood.
std::optional<Edit> ParseEdit(const std::string& kv, const std::filesystem::path& dir) {
    const size_t eq = kv.find('=');
    const std::string key = kv.substr(0, eq);
    const std::string_view value =
        eq == std::string::npos ? std::string_view() : std::string_view(kv).substr(eq + 1);
    if (key.starts_with("weapon.") || key.starts_with("inuse.") || key.starts_with("fragments.") ||
        key.starts_with("bullets."))
        return ParseWeaponEdit(key, value, eq != std::string::npos, dir);
    if (eq == std::string::npos) return std::nullopt;
    if (key == "curMate" || key.starts_with("mate.") || key.starts_with("equip."))
        return ParseMateEdit(key, value);
    if (key == "talentPoints" || key == "drawCount" || key.starts_with("talent.") ||
        key.starts_with("treasure."))
        return ParseTalentEdit(key, value);
    using Money = void (Info::*)(int32_t);
    const std::pair<const char*, Money> money[] = {
        {"dollars", &Info::set_dollars}, {"diamonds", &Info::set_diamonds}, {"keys", &Info::set_keys}};
    for (const auto& [name, setter] : money)
        if (key == name) {
            int32_t n = 0;
            if (!ParseInt(value, n) || n < 0) return std::nullopt;
            return Edit([setter, n](Info& info) { (info.*setter)(n); });
        }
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
    if (args.size() > 1 && (args[1] != "--set" || args.back() == "--set")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--set") {
            if (args[i - 1] == "--set") {
                std::fputs(kUsage, stderr);
                return 2;
            }
            continue;
        }
        auto edit = ParseEdit(args[i], args[0]);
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
    {"player", "player DIR [--set K=V ...]  print the player record of DIR, or set its fields", &RunPlayer});

}  // namespace
}  // namespace km::savetool
