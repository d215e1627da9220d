#pragma once
// Fixture for the HUD tests: the battle fixture's built content and tables, the shoot-root panel
// made from its template on its own (no match), the battle parameters of a level, the A/B switch
// of the crown widget set by the group's metas, and steps of a given length.

#include <memory>
#include <string>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "engine/content/Instantiate.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "services/ads/ContrastTest.h"
#include "shooting/player/PlayerInfo.h"
#include "src/battle/BattleFixture.h"

namespace hudtest {

class HudTest : public battletest::BattleTest {
protected:
    static constexpr const char* kPanel = "UnPack/ShootRootPanelCompared";

    void SetUp() override {
        BattleTest::SetUp();
        SwitchOn(false);
    }
    // The live group carries the switch; tests choose it through the metas.
    static void SwitchOn(bool on) {
        ContrastTest::SetMetas(on ? std::vector<int>{ContrastTest::ARCHERY_NEW_UI} : std::vector<int>{});
    }
    // The battle parameters name `level`.
    static void Play(int level) {
        QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->create(
            1, 100, 100, 100, level, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
    }
    // A new panel (the previous one destroyed at once).
    km::GameObject* Panel() {
        if (km::GameObject* old = panel_.Get()) km::GameObject::DestroyImmediate(old);
        km::GameObject* p = km::Instantiate(kPanel);
        panel_ = p ? p->GetHandle() : km::Handle<km::GameObject>();
        return p;
    }
    km::GameObject* Find(const std::string& path) const {
        km::GameObject* p = panel_.Get();
        km::Transform* t = p ? p->GetTransform().Find(path) : nullptr;
        return t ? t->GetGameObject() : nullptr;
    }
    static std::shared_ptr<PlayerInfo> Scored(int score) {
        auto p = std::make_shared<PlayerInfo>();
        p->curScore = score;
        return p;
    }
    static void StepFor(double seconds, double dt = 0.05) {
        km::FrameLoop::Step(static_cast<int>(seconds / dt + 0.5), dt);
    }
    // `sound` lines without their frame, channel cut off.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const std::string& l : Lines("sound"))
            out.push_back(l.substr(0, l.rfind(' ')));
        return out;
    }

    km::Handle<km::GameObject> panel_;
};

}  // namespace hudtest
