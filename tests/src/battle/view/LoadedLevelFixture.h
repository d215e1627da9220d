#pragma once
// A fixture with level 3 (or the level of Level()) loaded through the battle loader on the
// content's first field, and its shooting view ready: `view` is the match's view (with its
// player and shooter).

#include <gtest/gtest.h>

#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "frame/mvc/MediatorPlug.h"
#include "src/battle/BattleFixture.h"

namespace battletest {

class LoadedLevelTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
        const int level = Level();
        Tables().GetFieldDataByID(level)->FieldShapeID = 1;
        Proxy()->create(1, 100, 100, 100, level, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
        StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, true);
        ASSERT_TRUE(StepUntilLoaded());
        Step(5);
        view = km::SceneManager::FindFirst<ShootView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->Player(), nullptr);
    }
    virtual int Level() const { return 3; }
    static Qel::Data::PlayerProxy* Proxy() {
        return QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    }

    ShootView* view = nullptr;
};

}  // namespace battletest
