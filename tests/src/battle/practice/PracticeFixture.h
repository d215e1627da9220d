#pragma once
// A practice battle (game type 1) on level 3 through the shoot root and the match mediator: the
// rig template, an arm with a scripted view, a machine-gun row 1000 with a magazine of 30, the
// practice HUD opened by Shoot::Init and its view loaded (the shooter bound on a later frame).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/root/Shoot.h"
#include "battle/view/PracticeShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/time/Time.h"
#include "frame/input/DragProcessor.h"
#include "frame/mvc/MediatorPlug.h"
#include "shooting/arm/ArmController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIManager.h"

namespace battletest {

// An arm view with a 0.3 s fire clip that keeps the refill it is asked for until the test ends it.
class ScriptedArmView : public BaseArmView {
public:
    float GetAnimLen(std::string_view clip) const override { return clip == "Fire" ? 0.3f : 0.0f; }
    bool isManualFill() const override { return true; }
    void SetFireSpeed(float speed) override { fireSpeed = speed; }
    void Fill(int cost, Callback onEnter, Callback onExit) override {
        fills.push_back(cost);
        if (onEnter) onEnter();
        endFill = std::move(onExit);
    }
    void Reload(Callback) override { ++reloads; }
    void LayDownIdle() override { poses.push_back("LayDownIdle"); }
    void LayUpIdle() override { poses.push_back("LayUpIdle"); }
    void LayDown() override { poses.push_back("LayDown"); }
    void FinishFill() {
        if (auto cb = std::exchange(endFill, nullptr)) cb();
    }
    float fireSpeed = 0.0f;
    std::vector<int> fills;
    std::vector<std::string> poses;
    int reloads = 0;
    Callback endFill;
};

class PracticeTest : public BattleTest {
protected:
    static constexpr int kLevel = 3;

    void SetUp() override {
        BattleTest::SetUp();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
        corvane::WeaponDefine& gun = Tables().Weapon.emplace_back();
        gun.id = UIManager::machineGunId;
        gun.weaponType = static_cast<int>(WeaponType::Machinegun);
        gun.clip = 30;
        gun.clipCapcity = 30;
        Tables().GetFieldDataByID(kLevel)->FieldShapeID = 1;
        tabfile::ByteStream stream(std::span<const uint8_t>{});
        tabfile::DataReader reader(stream);
        ASSERT_TRUE(corvane::TableData::BuildIndexes(Tables(), reader)) << stream.error;
        Proxy()->create(1, 100, 100, 100, kLevel, Hand::RightHand, GameMode::Play, GameType::ActualCombat, 0);

        auto tmpl = km::Resources::Load<km::Template>("UnPack/ShootScene");
        ASSERT_NE(tmpl, nullptr);
        shoot = km::Instantiate(*tmpl)->GetComponent<Shoot>();
        shooter = shoot->mTranShooter.Get()->GetComponent<Shooter>();
        km::GameObject* armObj = km::GameObject::Create("Arm");
        arm = armObj->AddComponent<ArmController>();
        armView = armObj->AddComponent<ScriptedArmView>();
        arm->armView = armView->GetHandleAs<BaseArmView>();
        shooter->armCtrl = arm->GetHandleAs<ArmController>();
        shoot->Init(GameType::ActualCombat);
        view = shoot->praView.Get();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->mMediator, nullptr);
        Step(2);
        player = view->mMediator->CurPlayer;
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        km::Time::SetTimeScale(1.0);
        BattleTest::TearDown();
    }
    static Qel::Data::PlayerProxy* Proxy() {
        return QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    }
    // Steps past the lay-up wait: the input is open.
    void Ready() { Step(40); }
    static void StepSeconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }
    int CountLines(const std::string& line) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.find(' ' + line) != std::string::npos) ++n;
        return n;
    }

    Shoot* shoot = nullptr;
    Shooter* shooter = nullptr;
    ArmController* arm = nullptr;
    ScriptedArmView* armView = nullptr;
    PracticeShootView* view = nullptr;
    std::shared_ptr<PlayerInfo> player;
};

}  // namespace battletest
