// The level-entry lottery's stored results and lottery number, and the roller's draw on the
// real tables: the won item by the random draw, the shown item by what the player owns, and the
// strip built from both.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "rewards/RandomDrawManager.h"
#include "rewards/RewardRandomInfo.h"
#include "src/menu/entry/EntryFixture.h"

namespace rewardtest {
namespace {

using Strings = std::vector<std::string>;

// The singleton is shared by the tests and the code under test, so a key written here is what the
// lottery classes read, and a leftover key would change a later count or result.
km::Preferences& Prefs() {
    return km::Preferences::Instance();
}

class LotteryTablesTest : public entrytest::EntryTest {
protected:
    // A roller of its own, outside any panel.
    RandomDrawManager* NewRoller() {
        // A separate object per call gives each draw its own fields, so a loop pass does not start
        // from the shown item or class left by the previous one.
        km::GameObject* obj = km::GameObject::Create("roller");
        return obj->AddComponent<RandomDrawManager>();
    }
    // Ownership adds up over calls. A test that needs a smaller set for its next case has to take
    // weapons back itself.
    static void Own(std::initializer_list<int> ids) {
        for (int id : ids)
            corvane::Player::instance().SetWeaponOwn(id);
    }
    // The two buff ids add up to 300, which a later test uses to get one from the other.
    static bool IsBuff(int id) { return id == 100 || id == 200; }
};

TEST_F(LotteryTablesTest, TheLotteryNumberIsCreatedAsOneAndReadCapped) {
    // Has to come before RandomCount(), because that first read already writes the key.
    EXPECT_FALSE(Prefs().HasKey("LotteryNumber"));
    EXPECT_EQ(RewardRandomInfo::RandomCount(), 1);
    // The fallback is 0, so a key that was never written would give 0 and not pass for the
    // expected 1.
    EXPECT_EQ(Prefs().GetInt("LotteryNumber", 0), 1) << "created on the first read";
    Prefs().SetInt("LotteryNumber", 6);
    // The cap applies to the value returned. The tables have rows 1 to 5, so a stored 6 still
    // leads to a row that exists.
    EXPECT_EQ(RewardRandomInfo::RandomCount(), 5);
}

TEST_F(LotteryTablesTest, StoredResultsAreReadClassifiedAndReset) {
    struct Kind {
        int id;
        LotteryResults kind;
    };
    // The ids sit on the borders of the ranges: 0 and below is none, 1 to 99 is a weapon, and 100
    // and 200 are buffs.
    for (const Kind& k : {Kind{-1, LotteryResults::RewardNone}, Kind{0, LotteryResults::RewardNone},
                          Kind{1, LotteryResults::RewardWeapon}, Kind{99, LotteryResults::RewardWeapon},
                          Kind{100, LotteryResults::RewardBuff}, Kind{200, LotteryResults::RewardBuff}})
        EXPECT_EQ(RewardRandomInfo::GetRewardType(k.id), k.kind) << k.id;

    RewardRandomInfo::Reset(7);
    EXPECT_FALSE(Prefs().HasKey("7REWARD")) << "nothing stored, nothing made";
    // The kind handed in is not stored: the id alone says what the result is.
    RewardRandomInfo::SetRewardID(LotteryResults::RewardBuff, 7, 93);
    EXPECT_EQ(Prefs().GetString("7REWARD"), "93");
    // 93 lies between 1 and 99, so it reads back as a weapon although RewardBuff was passed when
    // storing it.
    EXPECT_EQ(RewardRandomInfo::CheckReward(7), LotteryResults::RewardWeapon);
    RewardRandomInfo::Reset(7);
    EXPECT_FALSE(Prefs().HasKey("7REWARD"));

    RewardRandomInfo::SetRewardID_stage(3, 301);
    EXPECT_EQ(Prefs().GetString("3REWARDSTAGE"), "301");
    EXPECT_EQ(RewardRandomInfo::GetRewardItemID_stage(3), 301);
    // The stage result is kept under "3REWARDSTAGE" and the level's under "3REWARD". Nothing wrote
    // the latter, so it reads as 0.
    EXPECT_EQ(RewardRandomInfo::GetRewardItemID(3), 0) << "a stage result is not the level's";

    // A stored 0 is no result, and Reset leaves it.
    Prefs().SetString("8REWARD", "0");
    EXPECT_EQ(RewardRandomInfo::CheckReward(8), LotteryResults::RewardNone);
    RewardRandomInfo::Reset(8);
    EXPECT_TRUE(Prefs().HasKey("8REWARD"));
}

TEST_F(LotteryTablesTest, AStoredTextThatIsNotAnIntegerReadsAsNoneWithOneLogLine) {
    Strings lines;
    // The sink holds a reference to the local `lines`, so it must be replaced before this function
    // returns.
    km::Log::SetSink([&lines](km::LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (const char* text : {"abc", "93x", ""}) {
        SCOPED_TRACE(text);
        // Cleared per text so that the count below covers just the two reads that follow.
        lines.clear();
        Prefs().SetString("9REWARD", text);
        // "93x" must not be read as 93: trailing characters make the whole text invalid.
        EXPECT_EQ(RewardRandomInfo::GetRewardItemID(9), 0);
        EXPECT_EQ(RewardRandomInfo::CheckReward(9), LotteryResults::RewardNone);
        EXPECT_EQ(lines.size(), 2u) << "one line per read";
        EXPECT_NE(lines.front().find("9REWARD"), std::string::npos) << lines.front();
    }
    km::Log::SetSink({});
}

TEST_F(LotteryTablesTest, EveryRowAddsUpToOneWithEmptyLowWeaponsAndTheTwoBuffs) {
    for (const RewardRandomInfo::Table* table :
         {&RewardRandomInfo::RandomInfoRifle(), &RewardRandomInfo::RandomInfoShotGun()}) {
        ASSERT_EQ(table->size(), 5u);
        for (const auto& [number, row] : *table) {
            SCOPED_TRACE(number);
            float sum = 0.0f;
            // The sum runs over the draw order, not over the map, so a class with a share of its
            // own that is missing from the order would leave the total short of 1.
            for (RewardType t : RewardRandomInfo::drawTheOrder()) {
                // at() throws on a missing key, so the class is asserted to be present first.
                ASSERT_EQ(row.rewardInfoDic.count(t), 1u);
                sum += row.rewardInfoDic.at(t).probability;
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f);
            EXPECT_TRUE(row.rewardInfoDic.at(RewardType::LowWeapon).rewardList.empty());
            EXPECT_EQ(row.rewardInfoDic.at(RewardType::HighCurrency).rewardList, std::vector<int32_t>{200});
            EXPECT_EQ(row.rewardInfoDic.at(RewardType::LowCurrency).rewardList, std::vector<int32_t>{100});
            for (RewardType t : {RewardType::HighWeapon, RewardType::MiddleWeapon})
                for (int id : row.rewardInfoDic.at(t).rewardList) {
                    const corvane::WeaponDefine* w = Tables().GetWeaponByid(id);
                    ASSERT_NE(w, nullptr) << id;
                    // The address tells which table is being walked: rifle rows may list weapons
                    // of type 0, shotgun rows those of type 2.
                    EXPECT_EQ(w->weaponType, table == &RewardRandomInfo::RandomInfoRifle() ? 0 : 2) << id;
                }
        }
    }
}

TEST_F(LotteryTablesTest, TheWonClassFollowsTheDrawAtTheBordersOfEachRow) {
    enum Won { High, Middle, Buff200, Buff100 };
    struct Case {
        int row;
        int r;
        Won won;
    };
    // Pairs of neighbouring draws pin each border, and a class includes its upper one. In row 2,
    // 0.20 is not tested directly: r 20 still wins the top class, 21 to 83 the middle one, 84 and
    // 85 buff 200, and 86 to 100 buff 100. Row 1 gives the top class at both ends of the range.
    const Case cases[] = {
        {1, 0, High},     {1, 100, High},  //
        {2, 20, High},    {2, 21, Middle},   {2, 83, Middle}, {2, 84, Buff200}, {2, 85, Buff200},
        {2, 86, Buff100}, {2, 100, Buff100},  //
        {3, 43, High},    {3, 44, Middle},   {3, 83, Middle}, {3, 84, Buff200}, {3, 86, Buff100},
        {4, 38, High},    {4, 39, Middle},   {4, 78, Middle}, {4, 79, Buff200}, {4, 80, Buff200},
        {4, 81, Buff100}, {5, 37, High},     {5, 38, Middle}, {5, 73, Middle},  {5, 74, Buff200},
        {5, 75, Buff200}, {5, 76, Buff100},
    };
    const RewardRandomInfo::Table& rifle = RewardRandomInfo::RandomInfoRifle();
    // The top class has several weapons and the pick among them is random, so a set is checked;
    // the middle class can be compared with the single id 86.
    const std::set<int> high{92, 93, 95, 96};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " r " << c.r);
        RandomDrawManager* roller = NewRoller();
        const RewardInfo& row = rifle.at(c.row);
        // The shown item must be stored before the won one is drawn, because the won item is
        // chosen with regard to it.
        roller->displayItemId = roller->RandomExhibition(row, 0);
        const int won = roller->GetRewardItem(row, c.r);
        switch (c.won) {
            case High:
                EXPECT_TRUE(high.count(won)) << won;
                break;
            case Middle:
                EXPECT_EQ(won, 86);
                break;
            case Buff200:
                EXPECT_EQ(won, 200);
                break;
            case Buff100:
                EXPECT_EQ(won, 100);
                break;
        }
        EXPECT_NE(roller->displayItemId, won) << "shown and won differ where the table allows";
    }
}

TEST_F(LotteryTablesTest, TheShownItemIsTheBestUnownedWeaponAndTheWonOneTheDrawnClass) {
    // Shotgun table, lottery number 1: the top class holds only 67, which is always won, so the
    // shown item moves on to the middle class, and to a buff when that is owned too.
    Tables().GetLevelByID(15)->fittedWeapon = 2;
    struct Case {
        const char* name;
        std::initializer_list<int> owned;
        std::set<int> shown;
    };
    const Case cases[] = {
        {"none owned", {}, {65, 66}},
        {"65 owned", {65}, {66}},
        {"66 owned", {66}, {65}},
        {"65 and 66 owned", {65, 66}, {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own(c.owned);
        // The shown item is picked at random where two ids are allowed, so repeating gives a wrong
        // pick more chances to appear.
        for (int n = 0; n < 8; ++n) {
            RandomDrawManager* roller = NewRoller();
            // One call fills the shown item, the won item and tempID. The won 67 stays the same
            // whatever is owned.
            roller->SetExhibitionInfo(15);
            EXPECT_EQ(roller->rewardItemId, 67);
            EXPECT_TRUE(c.shown.count(roller->displayItemId)) << roller->displayItemId;
            EXPECT_EQ(roller->tempID, 67);
        }
        // Without this, "66 owned" would start with 65 still owned from the case before, and the
        // shown item would be a buff instead of 65.
        for (int id : {65, 66})
            corvane::Player::instance().weapons().Set(id, corvane::data::Inactive);
    }
    // The loops above prepared 32 rolls, four cases of eight, and the number is still 1.
    EXPECT_EQ(RewardRandomInfo::RandomCount(), 1) << "preparing a roll does not count";
}

TEST_F(LotteryTablesTest, WithEveryTableWeaponOwnedTheShownAndTheWonItemAreBuffs) {
    Own({65, 66, 67, 69, 71});
    const RewardInfo& row = RewardRandomInfo::RandomInfoShotGun().at(2);
    // Gathers the shown ids over 24 draws, so that both buffs can be expected to turn up.
    std::set<int> shownSeen;
    struct Case {
        int r;
        int won;  // 0: the buff the shown one is not
    };
    // Draws 10 and 50 have no unowned weapon to give and turn into the buff that is not shown.
    // Draws 84 and 90 win their own buff, even when it is the one shown.
    for (const Case& c : {Case{10, 0}, Case{50, 0}, Case{84, 200}, Case{90, 100}}) {
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE(c.r);
            RandomDrawManager* roller = NewRoller();
            roller->displayItemId = roller->RandomExhibition(row, 0);
            EXPECT_TRUE(IsBuff(roller->displayItemId)) << roller->displayItemId;
            // The class is HighCurrency for either shown buff, although the table lists 100 under
            // LowCurrency.
            EXPECT_EQ(roller->rewardType, RewardType::HighCurrency);
            shownSeen.insert(roller->displayItemId);
            const int won = roller->GetRewardItem(row, c.r);
            // With 100 shown, 300 - 100 expects 200; with 200 shown, it expects 100.
            EXPECT_EQ(won, c.won ? c.won : 300 - roller->displayItemId);
        }
    }
    EXPECT_EQ(shownSeen, (std::set<int>{100, 200})) << "either buff may be shown";
}

TEST_F(LotteryTablesTest, TheStripShowsSevenEntriesWithTheWonItemFourth) {
    EnterViewPanel* p = EnterViewPanel::OnLevelEnter(14);
    ASSERT_NE(p, nullptr);
    RandomDrawManager* roller = Roller(p);
    ASSERT_EQ(roller->imgList.size(), 7u);
    // Checked for null first, since the inequality below would also hold if just one of the
    // pictures were missing.
    ASSERT_NE(RandomDrawManager::PictureOf("Weapon/WeaponRoller/93"), nullptr);
    EXPECT_NE(RandomDrawManager::PictureOf("Weapon/WeaponRoller/93"),
              RandomDrawManager::PictureOf("Weapon/WeaponRoller/67"))
        << "each picture its own sprite";
    struct Case {
        int shown;
        int won;
        Strings strip;
    };
    // The cases pair a shown weapon or buff with a won weapon or buff. With two weapons, buffs
    // fill the even indexes, the shown weapon takes 1 and 5, and the won one takes 3. With a shown
    // buff, the won item also appears at 1 and 6. Weapon pictures are named by the plain id, buff
    // pictures by the id plus "New".
    const Case cases[] = {
        {93, 67, {"100New", "93", "200New", "67", "100New", "93", "200New"}},
        {93, 100, {"93", "200New", "93", "100New", "200New", "93", "100New"}},
        {200, 86, {"100New", "86", "200New", "86", "100New", "100New", "86"}},
        {100, 200, {"100New", "200New", "100New", "200New", "100New", "100New", "200New"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " / " << c.won);
        // Both ids are set by hand, which bypasses the random draw and makes the order predictable
        // for SetItemSortOrder().
        roller->displayItemId = c.shown;
        roller->rewardItemId = c.won;
        roller->SetItemSortOrder();
        ASSERT_EQ(roller->mSprits.size(), 7u);
        for (size_t i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const km::SpriteRef want = RandomDrawManager::PictureOf("Weapon/WeaponRoller/" + c.strip[i]);
            // Two missing pictures would compare equal, so the expected one must exist before the
            // comparisons mean anything.
            ASSERT_NE(want, nullptr);
            EXPECT_EQ(roller->mSprits[i], want);
            // Checks the image on the panel as well as the computed list, so an order that was
            // built but not applied would fail here.
            EXPECT_EQ(roller->imgList[i].Get()->GetSprite(), want);
        }
    }
}

}  // namespace
}  // namespace rewardtest
