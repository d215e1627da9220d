#pragma once
// The fixture of the screens that deal reward cells (the slot machine and the reward box): the
// mate switch on and best level 1; the draw sources and the ad provider are reset after each
// test. Cells and table rows are made by hand.

#include <cstdint>

#include "data/TableDefines.h"
#include "frame/util/UtilitySources.h"
#include "rewards/RewardItemData.h"
#include "services/ads/AdManager.h"
#include "services/ads/ContrastTest.h"
#include "src/weapons/WeaponFixture.h"

namespace weapontest {

inline RewardItemData Data(RewardItemType type, int32_t count, int32_t id) {
    RewardItemData d;
    d.Init(type, count, id);
    return d;
}

class RewardDrawTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        ContrastTest::SetMetas({ContrastTest::ADD_GAMEMATE});
        BestLevel(1);
    }
    void TearDown() override {
        AdManager::SetRewardedProvider({});
        corvane::UtilitySources::SetIntDraw({});
        corvane::UtilitySources::SetFloatDraw({});
        WeaponTest::TearDown();
    }
    static corvane::WeaponDefine WeaponRow(int32_t id, int32_t reward) {
        corvane::WeaponDefine w;
        w.id = id;
        w.rewardFragmentCount = reward;
        return w;
    }
    static corvane::MateEquipmentDefine PieceRow(int32_t id, int32_t reward) {
        corvane::MateEquipmentDefine e;
        e.ID = id;
        e.rewardFragmentCount = reward;
        return e;
    }
};

}  // namespace weapontest
