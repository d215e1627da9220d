// The save record's bytes: golden encodings, map order, repeated keys, packed lists, unknown
// fields, and the file as other tools see it (protoc --decode, savetool player).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "data/player/PlayerInfoExtension.h"
#include "data/tables/EntryMap.h"
#include "src/data/PlayerFixture.h"

namespace corvane::test {
namespace {

using data::PlayerInfo;

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    // Values above 0x7F become single raw bytes through the cast, so tags such as 0xE0 can be
    // written as plain numbers.
    return out;
}

// The new record before the common weapons are added.
PlayerInfo NewRecord() {
    PlayerInfo info;
    // The map wraps the record's own repeated field, so Set changes the record directly.
    EntryMap inUse(info.mutable_weaponsinuse());
    inUse.Set(0, 81);
    inUse.Set(2, 61);
    EntryMap weapons(info.mutable_weapons());
    weapons.Set(81, data::Own);
    weapons.Set(61, data::Own);
    info.set_hp(5);
    info.set_shotgunrangeratio(1.0f);
    info.set_firstlogin(true);
    return info;
}

// In wire order: two entries of field 1, two of field 2, then hp, the ratio and FirstLogin. The
// first entry is only 2 bytes long because its key 0 is a default and is left out: 10 51 is the
// value 81. The float 1.0 is 00 00 80 3F in little-endian order, and D0 01 is the two-byte tag of
// field 26.
const char* kNewRecordHex =
    "0A 02 10 51 0A 04 08 02 10 3D 12 04 08 51 10 02 12 04 08 3D 10 02 18 05 3D 00 00 80 3F D0 01 01";

TEST(PlayerInfoExtensionTest, NewRecordEncodesAsTheGoldenBytes) {
    const std::string bytes = PlayerInfoExtension::Encode(NewRecord());
    EXPECT_EQ(bytes.size(), 32u);
    EXPECT_EQ(Hex(bytes), kNewRecordHex);
}

TEST(PlayerInfoExtensionTest, DefaultValuesLeaveTheFile) {
    PlayerInfo info = NewRecord();
    const std::string base = PlayerInfoExtension::Encode(info);

    info.set_coins(7);
    // 30 is the tag of field 6 as a varint, followed by the value 7.
    EXPECT_NE(PlayerInfoExtension::Encode(info).find(Bytes({0x30, 0x07})), std::string::npos);
    info.set_coins(0);
    EXPECT_EQ(PlayerInfoExtension::Encode(info), base);

    // A false FirstLogin is no field at all.
    info.set_firstlogin(false);
    // FirstLogin is the last field written: a two-byte tag and one value byte, so exactly three
    // bytes disappear.
    EXPECT_EQ(PlayerInfoExtension::Encode(info), base.substr(0, base.size() - 3));

    PlayerInfo decoded;
    ASSERT_TRUE(PlayerInfoExtension::Decode(PlayerInfoExtension::Encode(info), decoded));
    EXPECT_EQ(decoded.coins(), 0);
    EXPECT_FALSE(decoded.firstlogin());
}

TEST(PlayerInfoExtensionTest, InactiveWeaponIsAKeyWithoutValue) {
    PlayerInfo info;
    // Inactive is 0, so the entry holds only its key: field 2, length 2, then 08 05. The entry
    // itself must stay, since it records that the weapon is present.
    EntryMap(info.mutable_weapons()).Set(5, data::Inactive);
    const std::string bytes = PlayerInfoExtension::Encode(info);
    EXPECT_EQ(Hex(bytes), "12 02 08 05");

    PlayerInfo decoded;
    ASSERT_TRUE(PlayerInfoExtension::Decode(bytes, decoded));
    ASSERT_EQ(decoded.weapons_size(), 1);
    EXPECT_EQ(decoded.weapons(0).key(), 5);
    EXPECT_EQ(decoded.weapons(0).value(), data::Inactive);
}

TEST(PlayerInfoExtensionTest, EmptyBytesDecodeToDefaults) {
    // Starting from a filled record shows that decoding replaces the old content and does not
    // merge into it.
    PlayerInfo decoded = NewRecord();
    ASSERT_TRUE(PlayerInfoExtension::Decode("", decoded));
    EXPECT_EQ(decoded.ByteSizeLong(), 0u);
    EXPECT_EQ(decoded.hp(), 0);
    EXPECT_FALSE(decoded.firstlogin());
}

TEST(PlayerInfoExtensionTest, MapsKeepFileOrderAndAddAtTheEnd) {
    PlayerInfo info;
    // The keys are deliberately unsorted, so a sorted container behind the map would fail the
    // order checks.
    for (int id : {81, 61, 3})
        EntryMap(info.mutable_weapons()).Set(id, data::Own);
    PlayerInfo decoded;
    ASSERT_TRUE(PlayerInfoExtension::Decode(PlayerInfoExtension::Encode(info), decoded));

    EntryMap weapons(decoded.mutable_weapons());
    weapons.Set(7, data::InStock);
    weapons.Set(61, data::Inactive);  // an existing key keeps its place
    // Key 61 changes from 2 to 0 in its second place, and the new key 7 goes to the end.
    EXPECT_EQ(Pairs(decoded.weapons()),
              (std::vector<std::pair<int32_t, int32_t>>{{81, 2}, {61, 0}, {3, 2}, {7, 1}}));

    weapons.Remove(81);
    weapons.Set(81, data::Own);  // removed, then added again: now last
    EXPECT_EQ(Pairs(decoded.weapons()),
              (std::vector<std::pair<int32_t, int32_t>>{{61, 0}, {3, 2}, {7, 1}, {81, 2}}));
}

TEST(PlayerInfoExtensionTest, RepeatedKeyKeepsFirstPlaceAndLastValue) {
    // Entries 3:1, 9:4, 3:7, 5:2, 9:0 as another writer might have left them.
    PlayerInfo raw;
    // Key 3 takes the first place and ends with 7, key 9 takes the second and ends with 0, and key
    // 5 comes third. The final 0 for key 9 is not written in its entry, yet it must still replace
    // the 4.
    for (auto [k, v] : std::vector<std::pair<int, int>>{{3, 1}, {9, 4}, {3, 7}, {5, 2}, {9, 0}}) {
        // Entries are added straight to the field, because Set would merge the repeated keys
        // before they reach the bytes.
        auto* e = raw.add_levelrewards();
        e->set_key(k);
        e->set_value(v);
    }
    // The same rule is checked for text keys: two entries for one day become one with the last
    // value, 8.
    auto* day = raw.add_dayads();
    day->set_key("2024-01-02");
    day->set_value(5);
    day = raw.add_dayads();
    day->set_key("2024-01-02");
    day->set_value(8);

    PlayerInfo decoded;
    ASSERT_TRUE(PlayerInfoExtension::Decode(PlayerInfoExtension::Encode(raw), decoded));
    EXPECT_EQ(Pairs(decoded.levelrewards()),
              (std::vector<std::pair<int32_t, int32_t>>{{3, 7}, {9, 0}, {5, 2}}));
    ASSERT_EQ(decoded.dayads_size(), 1);
    EXPECT_EQ(decoded.dayads(0).value(), 8);
}

TEST(PlayerInfoExtensionTest, RepeatedNumbersArePackedAndBothFormsDecode) {
    PlayerInfo info;
    info.add_guidelvs(5);
    info.add_guidelvs(6);
    info.add_dungonpassedcells(1);
    info.add_dungonbrokencells(2);
    // DA 01 is field 27 with wire type 2 (27 * 8 + 2 = 218), then length 2 and the two numbers. A
    // list of one number is packed as well, as the two other fields show.
    EXPECT_EQ(Hex(PlayerInfoExtension::Encode(info)), "DA 01 02 05 06 82 03 01 01 92 03 01 02");

    // guideLVs unpacked: two varint fields of number 27.
    PlayerInfo decoded;
    // D8 01 is the same field 27 with wire type 0 (27 * 8 = 216), repeated once for each number.
    ASSERT_TRUE(PlayerInfoExtension::Decode(Bytes({0xD8, 0x01, 0x05, 0xD8, 0x01, 0x06}), decoded));
    EXPECT_EQ(std::vector<int32_t>(decoded.guidelvs().begin(), decoded.guidelvs().end()),
              (std::vector<int32_t>{5, 6}));
}

TEST(PlayerInfoExtensionTest, UnknownFieldSurvivesAndIsWrittenLast) {
    // Field 60 (varint 7) placed before field 3 by a later writer.
    const std::string file = Bytes({0xE0, 0x03, 0x07, 0x18, 0x05});
    PlayerInfo decoded;
    ASSERT_TRUE(PlayerInfoExtension::Decode(file, decoded));
    EXPECT_EQ(decoded.hp(), 5);
    decoded.set_dollars(1);
    // The known fields come first in number order, hp (3) and dollars (8), and the unknown field
    // 60 follows with its bytes unchanged although it was read first.
    EXPECT_EQ(Hex(PlayerInfoExtension::Encode(decoded)), "18 05 40 01 E0 03 07");
}

TEST(PlayerInfoExtensionTest, UndecodableBytesFail) {
    const std::vector<std::string> bad = {
        Bytes({0x0A, 0x05, 0x10}),  // entry longer than the file
        Bytes({0x18}),              // varint cut off
        Bytes({0x07}),              // field 0
        Bytes({0x3D, 0x00, 0x00}),  // float cut off
    };
    for (const auto& bytes : bad) {
        // The record is filled beforehand, so a size of 0 afterwards proves that a failed decode
        // leaves it empty and not half read.
        PlayerInfo decoded = NewRecord();
        EXPECT_FALSE(PlayerInfoExtension::Decode(bytes, decoded)) << Hex(bytes);
        EXPECT_EQ(decoded.ByteSizeLong(), 0u);
    }
}

class PlayerFileToolsTest : public PlayerFixture {};

// Output of a shell command, or none when it could not run.
std::optional<std::string> RunCommand(const std::string& command, int& status) {
    // When the command cannot be started, `status` keeps its earlier value, so callers must look
    // at the returned optional first.
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // This is a wait status and not the plain exit code: 0 means success, but another code has to
    // be taken out with WEXITSTATUS.
    status = ::pclose(p);
    return out;
}

TEST_F(PlayerFileToolsTest, ProtocDecodesOurBytesAgainstTheSchema) {
    int status = 0;
    // The shell itself starts even without protoc, so the non-zero status is what reveals a
    // missing tool.
    if (!RunCommand("protoc --version >/dev/null 2>&1", status) || status != 0) GTEST_SKIP() << "no protoc";
    PlayerInfo info = NewRecord();
    info.add_guidelvs(4);
    EntryMap(info.mutable_dayads()).Set("2024-03-09", 12);
    WriteBytes(File(), PlayerInfoExtension::Encode(info));

    // The schema's folder is joined in as a string literal at compile time. Error output is merged
    // into the result so that a failure message shows the tool's reason.
    auto out =
        RunCommand("protoc --decode=corvane.data.PlayerInfo -I " KM_SOURCE_DIR "/proto PlayerInfo.proto < " +
                       File().string() + " 2>&1",
                   status);
    ASSERT_TRUE(out);
    ASSERT_EQ(status, 0) << *out;
    // The first entry prints no key because key 0 is absent from the bytes, and the enum value
    // appears by its name.
    for (const char* line :
         {"weaponsInUse {\n  value: 81\n}", "weapons {\n  key: 81\n  value: Own\n}", "hp: 5",
          "shotgunRangeRatio: 1", "FirstLogin: true", "guideLVs: 4", "key: \"2024-03-09\""})
        EXPECT_NE(out->find(line), std::string::npos) << line << "\n" << *out;
}

TEST_F(PlayerFileToolsTest, SavetoolPrintsTheRecordAndRejectsABadFile) {
    const std::string tool = KM_BINARY_DIR "/bin/savetool";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "savetool not built";
    std::string bytes = PlayerInfoExtension::Encode(NewRecord());
    // Appending bytes to an encoded record adds a field: here number 60 with value 7, which the
    // tool is expected to print by number.
    bytes += Bytes({0xE0, 0x03, 0x07});  // a field of a later version
    WriteBytes(File(), bytes);

    int status = 0;
    auto out = RunCommand(tool + " player " + TempDir().string() + " 2>&1", status);
    ASSERT_TRUE(out);
    EXPECT_EQ(status, 0) << *out;
    EXPECT_NE(out->find("weapons {\n  key: 61\n  value: Own\n}\nhp: 5\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("60: 7"), std::string::npos) << *out;

    // Field 1 announces five bytes but only one follows, so the record cannot be decoded.
    WriteBytes(File(), Bytes({0x0A, 0x05, 0x10}));
    out = RunCommand(tool + " player " + TempDir().string() + " 2>&1", status);
    ASSERT_TRUE(out);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // A bad file must give exactly one line of output, with error output counted too.
    EXPECT_EQ(std::count(out->begin(), out->end(), '\n'), 1) << *out;
    EXPECT_NE(out->find("not a player record"), std::string::npos) << *out;

    // A missing file ends with the same exit code as an undecodable one.
    std::filesystem::remove(File());
    out = RunCommand(tool + " player " + TempDir().string() + " 2>&1", status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << *out;
}

}  // namespace
}  // namespace corvane::test
