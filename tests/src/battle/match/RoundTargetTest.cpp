// The round-target text of a level: rounds by "|", ids by "&".
#include "battle/match/RoundTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "support/EngineTest.h"

namespace {

using Dict = RoundTarget::RoundDict;

class RoundTargetTest : public km::test::EngineTest {};

// The round number is a piece's index counted from 0, so "7||8" keeps key 1 with no ids and its
// highest round is 2. An empty text and a single round both give 0.
TEST_F(RoundTargetTest, TheTextIsReadRoundByRound) {
    struct Case {
        std::string text;
        Dict rounds;
        int maxRound;
        int errors;
    };
    const Case cases[] = {
        {"101&102|103|104&105&106", {{0, {101, 102}}, {1, {103}}, {2, {104, 105, 106}}}, 2, 0},
        {"7||8", {{0, {7}}, {1, {}}, {2, {8}}}, 2, 0},  // an empty round stays empty
        {"7|", {{0, {7}}, {1, {}}}, 1, 0},
        {"5|6", {{0, {5}}, {1, {6}}}, 1, 0},
        {"5", {{0, {5}}}, 0, 0},
        {"", {}, 0, 0},
        {"1&&2", {{0, {1, 2}}}, 0, 1},  // the empty piece is not an id
        {"1&x|3", {{0, {1}}, {1, {3}}}, 1, 1},
        {"a|b", {{0, {}}, {1, {}}}, 1, 2},
    };
    // The log is cleared per row, so the count covers both calls: GetRoundTargetDict logs one
    // error per bad id and GetMaxRound must add none.
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_EQ(RoundTarget::GetRoundTargetDict(c.text), c.rounds) << '"' << c.text << '"';
        EXPECT_EQ(RoundTarget::GetMaxRound(c.text), c.maxRound) << '"' << c.text << '"';
        EXPECT_EQ(CountLog("RoundTarget", km::LogLevel::Error), c.errors) << '"' << c.text << '"';
    }
    // The error quotes the whole text, not just the piece that failed.
    ClearLog();
    RoundTarget::GetRoundTargetDict("1&&2");
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].text.find("\"1&&2\""), std::string::npos) << LogLines()[0].text;
}

// Id 8 stands in rounds 1 and 2 and the lower one wins. The 0 for the absent id 10 looks the same
// as the 0 for id 7, which really is in round 0.
TEST_F(RoundTargetTest, ATargetsRoundIsTheFirstThatListsItAndZeroOtherwise) {
    const Dict rounds = RoundTarget::GetRoundTargetDict("7|8|8&9");
    struct Case {
        int id, round;
    };
    for (Case c : {Case{7, 0}, Case{8, 1}, Case{9, 2}, Case{10, 0}})
        EXPECT_EQ(RoundTarget::GetRoundByTargetID(c.id, rounds), c.round) << c.id;
    EXPECT_EQ(RoundTarget::GetRoundByTargetID(9, RoundTarget::GetRoundTargetDict("7|8")), 0)
        << "not found reads as round 0";
    EXPECT_EQ(RoundTarget::GetRoundByTargetID(7, Dict{}), 0);
}

TEST_F(RoundTargetTest, TheMapIsWrittenBackByPosition) {
    for (const char* text : {"1&2|3", "7||8", "101&102|103|104&105&106", "5"})
        EXPECT_EQ(RoundTarget::GetTargetDictStr(RoundTarget::GetRoundTargetDict(text)), text);
    // Keys 3 and 8 become pieces 0 and 1, so a round trip keeps the numbering just for keys that
    // run from 0 without gaps.
    EXPECT_EQ(RoundTarget::GetTargetDictStr(Dict{{3, {1}}, {8, {2, 4}}}), "1|2&4") << "keys are not written";
    EXPECT_EQ(RoundTarget::GetTargetDictStr(Dict{}), "");
}

}  // namespace
