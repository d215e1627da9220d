// The repair of withdrawn weapons in old records.
#include "data/player/VersionUpgradeAdapter.h"

#include <gtest/gtest.h>

#include "data/tables/EntryMap.h"
#include "src/data/PlayerFixture.h"

namespace corvane::test {
namespace {

using Pairs_t = std::vector<std::pair<int32_t, int32_t>>;

class VersionUpgradeAdapterTest : public PlayerFixture {
protected:
    // Weapon 31 (the replacement) is a rifle; 5 is a rifle too, 9 a shotgun.
    void SetUp() override {
        PlayerFixture::SetUp();
        AddWeapon(81, 0);
        AddWeapon(61, 2);
        AddWeapon(31, 0, 0);
        AddWeapon(5, 0, 0);
        AddWeapon(9, 2, 0);
        Publish();
    }
};

TEST_F(VersionUpgradeAdapterTest, WithdrawnWeaponInUseIsReplaced) {
    {
        auto player = Start();
        player->SetWeaponOwn(5);
        player->SetWeaponInUse(5);
    }
    Player& player = Player::instance();
    const auto writes = player.WriteCount();
    VersionUpgradeAdapter::CheckWeapons();
    EXPECT_EQ(player.WriteCount() - writes, 3);  // two for the slot in use, one for the owned weapon
    EXPECT_TRUE(player.IsWeaponOwn(31));
    EXPECT_EQ(player.GetWeaponInUse(0), 31);
    EXPECT_TRUE(player.IsWeaponInactive(5));
    EXPECT_EQ(Pairs(player.Info().weapons()),
              (Pairs_t{{81, data::Own}, {61, data::Own}, {5, 0}, {3, 0}, {31, data::Own}, {9, 0}, {19, 0}}));

    // The ids handled after the last write reach the file with the next one.
    EXPECT_EQ(Pairs(FileRecord().weapons()),
              (Pairs_t{{81, data::Own}, {61, data::Own}, {5, data::Own}, {3, 0}, {31, data::Own}}));
    player.SetHp(4);
    EXPECT_EQ(Pairs(FileRecord().weapons()), Pairs(player.Info().weapons()));

    // A second run has nothing left to do.
    const auto after = player.WriteCount();
    VersionUpgradeAdapter::CheckWeapons();
    EXPECT_EQ(player.WriteCount(), after);
}

TEST_F(VersionUpgradeAdapterTest, RecordWithoutWithdrawnWeaponsOnlyGainsInactiveEntries) {
    Start();
    const std::string file = FileBytes();
    auto player = Start();
    VersionUpgradeAdapter::CheckWeapons(*player);
    EXPECT_EQ(player->WriteCount(), 0);
    EXPECT_EQ(FileBytes(), file);
    EXPECT_EQ(Pairs(player->Info().weapons()),
              (Pairs_t{{81, data::Own}, {61, data::Own}, {3, 0}, {5, 0}, {9, 0}, {19, 0}}));
    EXPECT_FALSE(player->IsWeaponOwn(31));
}

TEST_F(VersionUpgradeAdapterTest, SlotOfAnotherTypeKeepsTheWithdrawnId) {
    auto player = Start();
    player->SetWeaponInUse(9);  // type 2, while 31 is type 0
    VersionUpgradeAdapter::CheckWeapons(*player);
    EXPECT_EQ(player->GetWeaponInUse(2), 9);
    EXPECT_EQ(player->GetWeaponInUse(0), 31);
    EXPECT_TRUE(player->IsWeaponOwn(31));
    EXPECT_TRUE(player->IsWeaponInactive(9));

    // Still in use, so every later run repeats the first step for it.
    const auto writes = player->WriteCount();
    VersionUpgradeAdapter::CheckWeapons(*player);
    EXPECT_EQ(player->WriteCount() - writes, 2);
}

TEST_F(VersionUpgradeAdapterTest, ReplacementWithoutARowIsOwnedButNotPutInUse) {
    AddWeapon(81, 0);
    AddWeapon(61, 2);
    Publish();  // no row 31
    data::PlayerInfo old;
    EntryMap(old.mutable_weaponsinuse()).Set(0, 5);
    EntryMap(old.mutable_weapons()).Set(5, data::Own);
    WriteBytes(File(), old.SerializeAsString());

    auto player = Start();
    ClearLog();
    VersionUpgradeAdapter::CheckWeapons(*player);
    EXPECT_EQ(CountLog("no Weapon row 31", km::LogLevel::Error), 1);
    EXPECT_TRUE(player->IsWeaponOwn(31));
    EXPECT_EQ(player->GetWeaponInUse(0), 5);
    EXPECT_TRUE(player->IsWeaponInactive(5));
}

}  // namespace
}  // namespace corvane::test
