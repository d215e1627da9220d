// The shooting view's aids on a loaded level: rewarded bullets join the match's shots, the hand
// button puts the aim-assist picture back, the aim-assist frame sits beside the scope on the side
// of the free hand, and the dungeon run-out panel's refill and give-up.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "engine/camera/Camera.h"
#include "engine/events/ListenerHandle.h"
#include "engine/events/Messenger.h"
#include "engine/ui/RectUtility.h"
#include "frame/input/DragProcessor.h"
#include "frame/mvc/MediatorPlug.h"
#include "modes/dungeon/DungonBulletsPanel.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "src/battle/view/LoadedLevelFixture.h"

namespace {

using Qel::Util::DragProcessor;

class ViewAidsTest : public battletest::LoadedLevelTest {
protected:
    void SetUp() override {
        LoadedLevelTest::SetUp();
        ASSERT_NE(view->shooter.Get(), nullptr);
    }
    // Opens the run-out panel and returns it.
    DungonBulletsPanel* RunOut() {
        view->OnDungonBulletsRunout();
        km::GameObject* go = km::GameObject::Find("DungonBulletsPanel(Clone)");
        return go ? go->GetComponent<DungonBulletsPanel>() : nullptr;
    }
    // Counts the broadcasts of `event` (with the argument types A) from now on.
    template <class... A>
    int& Count(const char* event) {
        int& n = heard[event];
        listeners.emplace_back(km::Messenger::AddListener<A...>(event, [&n](const A&...) { ++n; }));
        return n;
    }
    static bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            Step();
        return done();
    }

    std::map<std::string, int> heard;
    std::vector<km::Subscription> listeners;
};

TEST_F(ViewAidsTest, RewardedBulletsBecomeTheMatchsShotAllowance) {
    const auto player = view->Player();
    const int before = player->initedArrowCnt;
    DragProcessor::SetActivated(false);
    view->OnRewardBulltes(3);
    EXPECT_EQ(player->initedArrowCnt, before + 3);
    EXPECT_EQ(view->clipController.Get()->text_Rifle.Get()->GetText(),
              fmt::format("x {}", before + 3 - player->curArrow));
    EXPECT_TRUE(DragProcessor::IsActivated());
}

TEST_F(ViewAidsTest, TheHandButtonPutsTheAimAssistPictureBack) {
    km::RectTransform* picture = view->assistantRectTrans();
    ASSERT_NE(picture, nullptr);
    const glm::vec3 original = view->originalPos();
    picture->GetTransform().SetLocalPosition(original + glm::vec3(50, 20, 0));
    view->subEyeBoader.Get()->GetTransform().SetLocalScale(glm::vec3(1.4f));
    EXPECT_EQ(view->assistantRectTrans(), picture) << "resolved once";
    EXPECT_EQ(view->originalPos(), original) << "the first access's position is kept";
    view->OnHandClick();
    EXPECT_EQ(picture->GetTransform().GetLocalPosition(), original);
    EXPECT_EQ(view->subEyeBoader.Get()->GetTransform().GetLocalScale(), glm::vec3(1.0f));
}

TEST_F(ViewAidsTest, TheAimAssistFrameSitsBesideTheScopeOnTheFreeHandsSide) {
    km::GameObject* frame = view->rectTrans.Get();
    ASSERT_NE(frame, nullptr);
    km::Camera* main = km::Camera::Main();
    ASSERT_NE(main, nullptr);
    km::GameObject* scope = km::GameObject::Create("Scope");
    scope->GetTransform().SetPosition(main->GetTransform().GetPosition() +
                                      main->GetTransform().Forward() * 10.0f);
    scope->GetTransform().SetRotation(main->GetTransform().GetRotation());
    auto* rect = frame->GetComponent<km::RectTransform>();
    const km::Camera* eye = km::RectUtility::EventCameraOf(*rect);
    auto frameScreenX = [&] {
        return km::RectUtility::WorldToScreenPoint(eye, frame->GetTransform().GetPosition()).x;
    };
    auto scopeScreenX = [&](float side) {
        const glm::vec3 p = scope->GetTransform().GetPosition() +
                            scope->GetTransform().GetRotation() * glm::vec3(side * 0.2f, 0, 0);
        return km::RectUtility::WorldToScreenPoint(main, p).x;
    };
    // Left hand: 0.2 units to the scope's left, the frame half its width (120) to the right of it.
    view->setAssistantViewPos(scope->GetHandle());
    EXPECT_NEAR(frameScreenX(), scopeScreenX(-1.0f) + 120.0f, 0.5f);
    // Right hand: mirrored.
    Proxy()->create(1, 100, 100, 100, 3, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    view->setAssistantViewPos(scope->GetHandle());
    EXPECT_NEAR(frameScreenX(), scopeScreenX(1.0f) - 120.0f, 0.5f);
}

TEST_F(ViewAidsTest, TheRunOutPanelRefillsOrGivesUp) {
    Shooter* s = view->shooter.Get();
    DungonBulletsPanel* panel = RunOut();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(s->isFillingBullet);
    EXPECT_FALSE(DragProcessor::IsActivated());
    // The bullets fly to the weapon button's third child.
    km::Transform* target = view->btn_weapon.Get()->GetTransform().GetChild(2);
    const auto* rect = view->btn_weapon.Get()->GetComponent<km::RectTransform>();
    const glm::vec2 p =
        km::RectUtility::WorldToScreenPoint(km::RectUtility::EventCameraOf(*rect), target->GetPosition());
    EXPECT_EQ(panel->endPos, glm::vec3(p, 0.0f));

    // A refill of a rifle lets the player drag on.
    const int& refresh = Count<>("REFRESH_BULLET_COUNT");
    ASSERT_TRUE(panel->OnComplete);
    panel->OnComplete();
    EXPECT_FALSE(s->isFillingBullet);
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_EQ(refresh, 1);

    // Giving up with no bullets left on the best weapon ends the match.
    panel = RunOut();
    ASSERT_NE(panel, nullptr);
    const int best = s->GetTheBestWeapon();
    corvane::Player::instance().SetDungonBullet(best, 10);
    panel->OnGiveup();
    EXPECT_TRUE(view->mMediator->isMatchEnd);
}

TEST_F(ViewAidsTest, GivingUpWithBulletsLeftSwapsToTheBestWeapon) {
    Shooter* s = view->shooter.Get();
    DungonBulletsPanel* panel = RunOut();
    ASSERT_NE(panel, nullptr);
    const int best = s->GetTheBestWeapon();
    corvane::Player::instance().SetDungonBullet(best, 3);
    const int& icon = Count<WeaponType>("ON_CHANGE_WEAPON_ICON");
    panel->OnGiveup();
    EXPECT_FALSE(view->mMediator->isMatchEnd);
    EXPECT_EQ(icon, 1);
    ASSERT_TRUE(StepUntil([&] { return !s->isFillingBullet; }, 600))
        << "the swap's callback lets the player on";
    EXPECT_TRUE(DragProcessor::IsActivated());
}

}  // namespace
