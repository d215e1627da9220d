// The fruit bar of the shoot-root panel: slots filled at the anchors for the number of goals, the
// count shown 1.1 s after each kill and the tick at the end, no copy for a fruit that is no goal,
// the fly-in's start over the hit point, the crown score of an ordinary level, and the crown swap
// with its sound at every "GET_CROWN".
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/events/Messenger.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/CollectFruit.h"
#include "shooting/record/ShootData.h"
#include "src/ui/hud/HudFixture.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"
#include "ui/hud/UIFruit.h"
#include "ui/hud/UIFruitBar.h"

namespace hudtest {
namespace {

// Each test drives the bar purely through messages: it sets a level's table entries, creates the
// panel, steps once so the panel starts, then broadcasts kills, scores or crown events and reads
// back the panel's objects. Goal and score data must be in the tables before the panel starts.
// Paths through this constant are relative to the panel root, while the flying copies hang under a
// separate FruitFly child.
constexpr const char* kBar = "Top/FruitBar";

// Holds the targets of a test and reads the bar's state as short strings, so one comparison covers
// both visibility and text.
class FruitBarTest : public HudTest {
protected:
    // A panel on a level with these fruit goals, started.
    void FruitLevel(std::vector<std::string> goals) {
        // A goal is written as "fruit id:count"; "1:2" shows the pumpkin sprite with 2 in its
        // slot.
        Tables().GetLevelByID(5)->collectFruit = std::move(goals);
        Play(5);
        Panel();
        Step();
    }
    // A dead target whose controller sits on an object of that name, hit at `at`.
    void Kill(const std::string& name, glm::vec3 at = glm::vec3(0.0f, 0.0f, 10.0f)) {
        // The object's name is what the bar matches to a goal, so it decides which fruit this kill
        // counts as.
        km::GameObject* obj = km::GameObject::Create(name);
        auto& t = targets_.emplace_back(std::make_unique<TargetObject>());
        t->targetCtrl =
            obj->AddComponent<corvane::TargetController>()->GetHandleAs<corvane::TargetController>();
        // Listeners receive a pointer to this local, valid only until the broadcast returns.
        ShootResult hit;
        hit.hitRealPos = at;
        km::Messenger::Broadcast<TargetObject*, const ShootResult*>("TARGET_DEAD", t.get(), &hit);
    }
    // Gives "hidden" for an inactive part, its text if it has a Text component, else "shown". Only
    // the part's own active flag is looked at, not its parents', and the path must exist because
    // the result of Find is used unchecked.
    std::string Slot(int i, const std::string& part) const {
        km::GameObject* o = Find(std::string(kBar) + "/Fruit" + std::to_string(i) + "/" + part);
        if (!o->IsActiveSelf()) return "hidden";
        auto* text = o->GetComponent<km::Text>();
        return text ? text->GetText() : "shown";
    }
    km::GameObject* FlyRoot() const { return Find("FruitFly"); }
    // Counts active children only, since copies that have landed stay under the root, switched
    // off, for reuse.
    int Flying() const {
        int n = 0;
        km::Transform& t = FlyRoot()->GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i)
            n += t.GetChild(i)->GetGameObject()->IsActiveSelf();
        return n;
    }

    // Owned through pointers so the addresses broadcast stay valid while the vector grows.
    std::vector<std::unique_ptr<TargetObject>> targets_;
};

TEST_F(FruitBarTest, TwoGoalsFillTheFirstTwoSlotsAtTheirAnchors) {
    FruitLevel({"1:2", "2:3"});
    for (int i = 0; i < 2; ++i) {
        km::GameObject* slot = Find(std::string(kBar) + "/Fruit" + std::to_string(i));
        ASSERT_TRUE(slot->IsActiveSelf()) << i;
        // The anchors are grouped by number of goals: list2 holds the positions for a level with
        // two.
        const glm::vec3 anchor =
            Find(std::string(kBar) + "/PosList/list2/P" + std::to_string(i))->GetTransform().GetPosition();
        EXPECT_LT(glm::length(slot->GetTransform().GetPosition() - anchor), 1e-4f) << i;
    }
    EXPECT_EQ(Slot(0, "LeftNum"), "2");
    EXPECT_EQ(Slot(1, "LeftNum"), "3");
    EXPECT_EQ(Find(std::string(kBar) + "/Fruit0/Icon")->GetComponent<km::Image>()->GetSpriteName(),
              "fruit_pumpkin");
    EXPECT_EQ(Find(std::string(kBar) + "/Fruit1/Icon")->GetComponent<km::Image>()->GetSpriteName(),
              "fruit_apple");
    EXPECT_FALSE(Find(std::string(kBar) + "/Fruit2")->IsActiveSelf()) << "slot 2 keeps its template state";
    EXPECT_FALSE(Find(std::string(kBar) + "/CrownScore")->IsActiveSelf())
        << "no crown score on a fruit level";
}

TEST_F(FruitBarTest, EachKillShowsTheCount1Point1SecondsLaterAndTheLastATick) {
    FruitLevel({"2:3"});
    // LeftNum after each of the three kills; the last hides the number, because the tick takes its
    // place.
    const char* shown[] = {"2", "1", "hidden"};
    for (int kill = 0; kill < 3; ++kill) {
        SCOPED_TRACE(kill);
        Kill("greenapple");
        EXPECT_EQ(Flying(), 1);
        // With steps of 0.05 s this is 19 steps: the copy has arrived but the count has not
        // changed yet.
        StepFor(0.95);
        km::Transform& fly = FlyRoot()->GetTransform();
        const glm::vec3 landed = fly.GetChild(fly.GetChildCount() - 1)->GetPosition();
        EXPECT_LT(glm::length(landed - Find(std::string(kBar) + "/Fruit0")->GetTransform().GetPosition()),
                  1e-3f)
            << "the copy has landed on its slot";
        // The two checks bracket the 1.1 s mark: at 1.05 s the old count still stands, at 1.15 s
        // the new one shows.
        StepFor(0.1);
        EXPECT_EQ(Slot(0, "LeftNum"), kill == 0 ? "3" : shown[kill - 1]);
        StepFor(0.1);
        EXPECT_EQ(Slot(0, "LeftNum"), shown[kill]);
        EXPECT_EQ(Flying(), 0) << "the copy went back to its pool";
        // Rounds each kill up to 2 s, so the next starts with nothing in flight.
        StepFor(0.85);
    }
    EXPECT_EQ(Slot(0, "Complete"), "shown");
    Kill("apple");
    EXPECT_EQ(Flying(), 0) << "a complete slot flies nothing more";
}

TEST_F(FruitBarTest, AFruitThatIsNoGoalFliesNothing) {
    FruitLevel({"1:2"});
    Kill("dragon");
    // Names are case-sensitive: "pumpkin" would count for goal 1, "Pumpkin" does not.
    Kill("Pumpkin");
    EXPECT_EQ(Flying(), 0);
    // Waits past 1.1 s, so a delayed count would have shown by now.
    StepFor(1.2);
    EXPECT_EQ(Slot(0, "LeftNum"), "2");
}

TEST_F(FruitBarTest, TheCopyStartsOverTheHitPointThroughTheCanvasCamera) {
    Tables().GetLevelByID(5)->collectFruit = {"1:5"};
    Play(5);
    km::GameObject* panel = Panel();
    km::Camera* camera = km::GameObject::Create("UICamera")->AddComponent<km::Camera>();
    // The camera is attached before the first step, which is why the FruitLevel helper, which
    // steps at once, is not used here.
    panel->GetComponent<km::Canvas>()->worldCamera = camera->GetHandleAs<km::Camera>();
    Step();
    const glm::vec2 size = panel->GetComponent<km::RectTransform>()->GetSize();
    const float depth = 10.0f;
    // Half the view's width at that depth: with a 90 degree field of view and an aspect of 2 it
    // would be 10 x 1 x 2 = 20. A hit there lies on the right edge of the view, so its copy starts
    // half the canvas width from the centre.
    const float edge = depth * std::tan(glm::radians(camera->fieldOfView / 2)) * camera->Aspect();
    struct Case {
        glm::vec3 hit;
        glm::vec2 start;
    };
    const Case cases[] = {{{0, 0, depth}, {0, 0}}, {{edge, 0, depth}, {size.x / 2, 0}}};
    for (const Case& c : cases) {
        Kill("pumpkin", c.hit);
        km::Transform& fly = FlyRoot()->GetTransform();
        ASSERT_GT(fly.GetChildCount(), 0);
        // Read before any step, while the copy is still at its starting point.
        const glm::vec3 at = fly.GetChild(fly.GetChildCount() - 1)->GetLocalPosition();
        EXPECT_NEAR(at.x, c.start.x, 0.5f);
        EXPECT_NEAR(at.y, c.start.y, 0.5f);
        StepFor(1.2);
    }
}

TEST_F(FruitBarTest, AnOrdinaryLevelShowsTheScoreOverItsLastThreshold) {
    // The last of the four thresholds, 400, is the one shown after the slash.
    Tables().GetChallengeDataByID(4)->Condition = {100, 200, 300, 400};
    Play(4);
    Panel();
    Step();
    auto text = [&] { return Find(std::string(kBar) + "/CrownScore")->GetComponent<km::Text>()->GetText(); };
    EXPECT_TRUE(Find(std::string(kBar) + "/CrownScore")->IsActiveSelf());
    EXPECT_EQ(text(), "0/400");
    // No step follows: the text must change within the broadcast itself.
    km::Messenger::Broadcast<std::shared_ptr<PlayerInfo>, bool>("UPDATE_PLAYER_SCORE", Scored(150), false);
    EXPECT_EQ(text(), "150/400");
    Find(kBar)->GetComponent<corvane::UIFruitBar>()->UpdateCurrentScore(180);
    EXPECT_EQ(text(), "180/400") << "the magazine's count-up at the match end";
}

TEST_F(FruitBarTest, EveryCrownEventPlaysTheTrophySoundAndShowsTheCrownAnimation) {
    Play(4);
    Panel();
    Step();
    // Sending the event twice shows that the sound is not limited to the first crown; the exact
    // list below also rules out any other sound.
    for (int i = 0; i < 2; ++i) {
        km::Messenger::Broadcast("GET_CROWN");
        Step(3);
    }
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound SE_SETRESULT_TROPHY_APPEAR",
                                                  "sound SE_SETRESULT_TROPHY_APPEAR"}));
    EXPECT_FALSE(Find(std::string(kBar) + "/CrownImage")->IsActiveSelf());
    EXPECT_TRUE(Find(std::string(kBar) + "/CrownAnim")->IsActiveSelf());
}

}  // namespace
}  // namespace hudtest
