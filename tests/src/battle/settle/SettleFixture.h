#pragma once
// Fixture for the settlement panels: the battle fixture with level 1 paying 10/20/30 dollars
// for its stars, the battle parameters on that level, and a bare shooting view (its top bar and
// weapon button only) whose match mediator holds the level's challenge row. Panels open under
// the view as the match end opens them; a continuation counts its runs.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/prefs/Preferences.h"
#include "engine/res/Resources.h"
#include "engine/ui/RectTransform.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIManager.h"

namespace settletest {

class SettleTest : public battletest::BattleTest {
protected:
    static constexpr int kLevel = 1;

    void SetUp() override {
        BattleTest::SetUp();
        corvane::LevelDefine& row = *Tables().GetLevelByID(kLevel);
        row.coinsStar1 = 10;
        row.coinsStar2 = 20;
        row.coinsStar3 = 30;
        Proxy().create(1, 100, 100, 100, kLevel, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
        km::GameObject* obj = km::GameObject::Create("View");
        obj->AddComponent<km::RectTransform>();
        for (const char* name : {"Top", "btn_weapon"}) {
            km::GameObject* child = km::GameObject::Create(name);
            child->AddComponent<km::RectTransform>();
            child->GetTransform().SetParent(&obj->GetTransform());
        }
        view = obj->AddComponent<ShootView>();
        view->rectTop = obj->GetTransform().Find("Top")->GetGameObject()->GetHandle();
        view->btn_weapon = obj->GetTransform().Find("btn_weapon")->GetGameObject()->GetHandle();
        mediator = std::make_shared<ShootMediator>(ShootMediator::NAME, obj);
        mediator->challenge = Tables().GetChallengeDataByID(kLevel);
        Step();  // the view starts
        trace.clear();
    }
    void TearDown() override {
        mediator.reset();
        BattleTest::TearDown();
    }

    static Qel::Data::PlayerProxy& Proxy() {
        return *QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    }
    // The panel template instantiated under the view, its view set as the view sets it.
    template <class T>
    T* Open(const std::string& path) {
        const auto tmpl = km::Resources::Load<km::Template>(path);
        EXPECT_NE(tmpl, nullptr) << path;
        if (!tmpl) return nullptr;
        km::GameObject* obj = km::Instantiate(*tmpl, &view->GetTransform());
        T* panel = obj ? obj->GetComponent<T>() : nullptr;
        EXPECT_NE(panel, nullptr) << path;
        if constexpr (requires { panel->view = km::Handle<ShootView>(); })
            if (panel) panel->view = view->GetHandleAs<ShootView>();
        return panel;
    }
    static Qel::Data::PlayerShootParam Result(ShootPhase phase, int score = 500) {
        Qel::Data::PlayerShootParam p;
        p.score = score;
        p.phase = phase;
        p.winLose = phase == ShootPhase::Fail || phase == ShootPhase::None ? WinOrLose::Lose : WinOrLose::Win;
        return p;
    }
    static void Seconds(double s) { Step(static_cast<int>(std::lround(s * 60.0))); }
    static int TempCoins() { return km::Preferences::Instance().GetInt(UIManager::kTempCoinsKey, 0); }
    static void StoreLottery(int itemId) {
        km::Preferences::Instance().SetString(RewardRandomInfo::RewardKey(kLevel), std::to_string(itemId));
    }
    static bool LotteryStored() {
        return km::Preferences::Instance().HasKey(RewardRandomInfo::RewardKey(kLevel));
    }
    // The end-of-level advert may show: a best level above 0 and a loaded interstitial.
    static void AdvertReady() {
        km::Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, 3);
        AdManager::SetInterstitialAdState(AdManager::AdState::Loaded);
    }
    std::function<void()> Continuation() {
        return [this] { ++continued; };
    }
    // The frames (as seconds since the first trace line's frame) of trace lines starting with `text`.
    int CountLines(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.find(' ') != std::string::npos && l.substr(l.find(' ') + 1).starts_with(text)) ++n;
        return n;
    }

    ShootView* view = nullptr;
    std::shared_ptr<ShootMediator> mediator;
    int continued = 0;
};

}  // namespace settletest
