// The rigid-body entries of a level: reading, writing back and removing a target.
#include "targets/model/TargetOpenRigiBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/targets/TargetsFixture.h"

namespace targettest {
namespace {

using Dict = TargetOpenRigiBody::Dict;
using Texts = std::vector<std::string>;

class TargetOpenRigiBodyTest : public TargetsTest {};

TEST_F(TargetOpenRigiBodyTest, EntriesAreReadIntoAMapInOrder) {
    struct Case {
        Texts entries;
        Dict dict;
        int errors;
    };
    // An entry needs exactly one &; with none or two it is skipped without an error, as are empty
    // pieces between semicolons. Only text that fails to parse as a number, or a repeated key, is
    // logged.
    const Case cases[] = {
        {{"12&30;31"}, {{12, {30, 31}}}, 0},
        {{""}, {}, 0},
        {{"12"}, {}, 0},
        {{"1&2&3"}, {}, 0},
        {{"12&"}, {{12, {}}}, 0},
        {{"12&;"}, {{12, {}}}, 0},
        {{"12&;;"}, {{12, {}}}, 0},
        {{"12&30;;31;"}, {{12, {30, 31}}}, 0},
        {{"5&1", "3&2", "-4&7"}, {{5, {1}}, {3, {2}}, {-4, {7}}}, 0},  // read order, not key order
        {{"1&x;2"}, {{1, {2}}}, 1},                                    // a bad id is left out
        {{"x&1;2", "4&5"}, {{4, {5}}}, 1},                             // a bad key skips the entry
        {{"&1"}, {}, 1},
        {{"12&1", "12&2"}, {{12, {1}}}, 1},  // a repeated key keeps the first entry
    };
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_EQ(TargetOpenRigiBody::GetTargetRigiBodyDict(c.entries), c.dict)
            << ::testing::PrintToString(c.entries);
        EXPECT_EQ(CountLog("TargetOpenRigiBody", km::LogLevel::Error), c.errors)
            << ::testing::PrintToString(c.entries);
    }
    // The error must quote both the bad piece and its whole entry, so that the faulty text can be
    // found in the level data.
    ClearLog();
    TargetOpenRigiBody::GetTargetRigiBodyDict({"1&x;2"});
    ASSERT_EQ(CountLog("", km::LogLevel::Error), 1);
    EXPECT_NE(LogLines().back().text.find("\"x\" in \"1&x;2\""), std::string::npos) << LogLines().back().text;
}

TEST_F(TargetOpenRigiBodyTest, WritingBackDropsEntriesThatReleaseNothing) {
    EXPECT_EQ(TargetOpenRigiBody::GetTargetRigiBodyStr(12, {30, 31}), "12&30;31");
    EXPECT_EQ(TargetOpenRigiBody::GetTargetRigiBodyStr(12, {30}), "12&30");
    // The single-entry writer still produces a key with no ids; it is the list writer below that
    // drops such entries, so reading and writing back does not restore the input exactly.
    EXPECT_EQ(TargetOpenRigiBody::GetTargetRigiBodyStr(12, {}), "12&");

    const Texts entries = {"5&1;2", "12&", "3&4"};
    EXPECT_EQ(TargetOpenRigiBody::GetTargetRigiBodyList(TargetOpenRigiBody::GetTargetRigiBodyDict(entries)),
              (Texts{"5&1;2", "3&4"}));
}

TEST_F(TargetOpenRigiBodyTest, RemovingATargetTakesItsEntryAndItsFirstMention) {
    const Texts entries = {"12&30;31", "30&12;40;12", "50&12", "60&70"};
    // Removing 12 works in two ways. Its own entry goes, and each other entry loses its first 12:
    // "30&12;40;12" keeps the second one, while "50&12" is left with no ids and is dropped
    // altogether.
    EXPECT_EQ(TargetOpenRigiBody::GetRemoveOpenRigiBody(12, entries), (Texts{"30&40;12", "60&70"}));
    EXPECT_EQ(TargetOpenRigiBody::GetRemoveOpenRigiBody(99, entries), entries);
    EXPECT_TRUE(TargetOpenRigiBody::GetRemoveOpenRigiBody(12, {}).empty());
}

TEST_F(TargetOpenRigiBodyTest, FindLooksAnEntryUpByKey) {
    const Dict dict = TargetOpenRigiBody::GetTargetRigiBodyDict({"5&1;2", "3&4"});
    ASSERT_NE(TargetOpenRigiBody::Find(dict, 3), nullptr);
    EXPECT_EQ(*TargetOpenRigiBody::Find(dict, 3), (std::vector<int32_t>{4}));
    // 4 occurs only as a listed id, and the lookup compares keys alone, so it is not found.
    EXPECT_EQ(TargetOpenRigiBody::Find(dict, 4), nullptr);
}

}  // namespace
}  // namespace targettest
