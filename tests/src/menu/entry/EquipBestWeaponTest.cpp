// The best-weapon choice for a level: the owned common weapon of the level's kind with the
// highest order and at least 4 bullets, only while the kind's default weapon is in use and no
// weapon was won for the level.
#include <gtest/gtest.h>

#include "data/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "menu/entry/EnterViewPanel.h"
#include "src/ui/UiStateFixture.h"

namespace uitest {
namespace {

class EquipBestWeaponTest : public UiStateTest {
protected:
    void Weapon(int id, int type, int orderNum, int isCommon = 1) {
        corvane::WeaponDefine& w = AddWeapon(id, orderNum, 1, isCommon);
        w.weaponType = type;
        w.bulletLimit = 10;
    }
    void Level(int id, int fittedWeapon) {
        Tables().Level.emplace_back().ID = id;
        Tables().Level.back().fittedWeapon = fittedWeapon;
        Tables().ChallengeData.emplace_back().ID = id;
    }
    // After Publish: the published set.
    static StageWrapperData Entry(int id) {
        return StageWrapperData{DataManager::Instance().csvData->GetChallengeDataByID(id), 0, 0};
    }
};

TEST_F(EquipBestWeaponTest, TakesTheHighestOrderedUsableWeaponOfTheLevelsKind) {
    Weapon(81, 0, 1);  // the default rifle
    Weapon(82, 0, 5);
    Weapon(83, 0, 9);     // too few bullets
    Weapon(84, 0, 7, 0);  // not a common weapon
    Weapon(61, 2, 1);     // the default shotgun
    Weapon(62, 2, 3);
    Level(20, 0);
    Level(21, 2);
    Publish();
    corvane::Player& player = corvane::Player::instance();
    for (int id : {81, 82, 83, 84, 61, 62})
        player.SetWeaponOwn(id);
    player.SetWeaponBulletCount(83, 2);
    struct Case {
        const char* name;
        int level;
        int inUse;
        const char* storedPrize;  // "<level>REWARD", or none
        int expected;
    };
    const Case cases[] = {
        {"default rifle", 20, 81, nullptr, 82},   {"a chosen rifle stays", 20, 82, nullptr, 82},
        {"a weapon was won", 20, 81, "5", 81},    {"a buff was won", 20, 81, "100", 82},
        {"default shotgun", 21, 61, nullptr, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        km::Preferences::Instance().DeleteKey(std::to_string(c.level) + "REWARD");
        if (c.storedPrize)
            km::Preferences::Instance().SetString(std::to_string(c.level) + "REWARD", c.storedPrize);
        player.SetWeaponInUse(c.inUse);
        EnterViewPanel::EquipBestWeapon(Entry(c.level));
        EXPECT_EQ(player.GetWeaponInUse(c.level == 21 ? 2 : 0), c.expected);
    }
    player.SetWeaponInUse(81);
    EnterViewPanel::EquipBestWeapon(StageWrapperData{});
    EXPECT_EQ(player.GetWeaponInUse(0), 81) << "an entry without a row changes nothing";
}

}  // namespace
}  // namespace uitest
