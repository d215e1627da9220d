// The split of the challenge rows into ordinary and other levels by the Level row's game type.
#include <gtest/gtest.h>

#include <vector>

#include "menu/carousel/ChallengeManager.h"
#include "src/battle/BattleFixture.h"

namespace battletest {
namespace {

class ChallengeManagerTest : public BattleTest {
protected:
    static std::vector<int> Ids(const std::map<int32_t, corvane::ChallengeDataDefine>& m) {
        std::vector<int> out;
        for (const auto& [id, row] : m) {
            EXPECT_EQ(row.ID, id);
            out.push_back(id);
        }
        return out;
    }
};

// Levels 1 to 510 are ordinary and the dungeon's 2001 to 2008 are not; a later call starts again
// from the tables as they are then, so a level whose game type changed moves across and none is
// kept twice.
TEST_F(ChallengeManagerTest, ASecondInitClearsAndRefillsBothSplits) {
    ChallengeManager& cm = ChallengeManager::instance();
    cm.InitChallengeData();
    std::vector<int> all;
    for (int i = 1; i <= 510; ++i)
        all.push_back(i);
    EXPECT_EQ(Ids(cm.commonChallengeData), all);
    std::vector<int> dungeon;
    for (int i = 2001; i <= 2008; ++i)
        dungeon.push_back(i);
    EXPECT_EQ(Ids(cm.practiceChallengeData), dungeon);

    Tables().GetLevelByID(7)->gameType = 1;
    Tables().GetLevelByID(3)->gameType = 2;
    cm.InitChallengeData();
    all.erase(all.begin() + 6);
    all.erase(all.begin() + 2);
    EXPECT_EQ(Ids(cm.commonChallengeData), all);
    dungeon.insert(dungeon.begin(), {3, 7});
    EXPECT_EQ(Ids(cm.practiceChallengeData), dungeon);
    EXPECT_EQ(cm.GetGameType(7), 1);
}

}  // namespace
}  // namespace battletest
