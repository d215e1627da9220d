// The spawn of a target from its row, on small fixture templates.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "data/player/Player.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/res/AnimAssets.h"
#include "engine/res/Resources.h"
#include "services/ads/ContrastTest.h"
#include "src/targets/SpawnFixture.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/spawn/TargetResource.h"

namespace targettest {
namespace {

using SpawnFromRowTest = SpawnTest;

// A name splits at "#" into template, override and type only if it has exactly three parts and the
// first isn't empty; otherwise the whole text is the template name. The override "none" becomes
// empty and a type that isn't a number becomes 0. With the mate switch on, Woman_Warrior takes the
// selected mate's template and keeps its override and type, while Robot#W#2 is taken whole.
TEST_F(SpawnFromRowTest, ResourceNamesGiveTemplateOverrideAndTypeByTheMateSwitch) {
    auto& mate = Tables().GameMate.emplace_back();
    // The row must carry the id the player has selected, because that is the one looked up.
    mate.ID = corvane::Player::instance().CurMateSelect();
    mate.resourceName = "mate_figure";
    // Edits to the tables take effect for the code under test only once they are published.
    Publish();
    struct Case {
        bool mates;
        const char* name;
        const char* path;
        const char* over;
        int type;
    };
    const Case cases[] = {
        {false, "zones", "Prefabs/Targets/zones", "", 0},
        {false, "Woman_Warrior#W#2", "Prefabs/Targets/Woman_Warrior", "W", 2},
        {false, "Robot#none#x", "Prefabs/Targets/Robot", "", 0},
        {false, "#a#1", "Prefabs/Targets/#a#1", "", 0},
        {false, "a#b", "Prefabs/Targets/a#b", "", 0},
        {false, "a#b#1#2", "Prefabs/Targets/a#b#1#2", "", 0},
        {true, "zones", "Prefabs/Targets/zones", "", 0},
        {true, "Woman_Warrior#W#2", "Prefabs/Targets/mate_figure", "W", 2},
        {true, "Robot#W#2", "Prefabs/Targets/Robot#W#2", "", 0},
    };
    for (const Case& c : cases) {
        // The switch is global and stays as the previous case left it, so each case sets it both
        // ways.
        ContrastTest::SetMetas(c.mates ? std::vector<int>{ContrastTest::ADD_GAMEMATE} : std::vector<int>{});
        const TargetResource r = TargetResource::Resolve(c.name);
        EXPECT_EQ(r.templatePath, c.path) << c.name << " mates " << c.mates;
        EXPECT_EQ(r.overrideName, c.over) << c.name << " mates " << c.mates;
        EXPECT_EQ(r.animType, c.type) << c.name << " mates " << c.mates;
    }

    // A three-part name spawns the template of its first part.
    ContrastTest::SetMetas({});
    // The switch is off again at this point. The last case left it on, and three-part names other
    // than the mate figure aren't split then.
    TargetObject* t = Spawn(RowOf(9001, "zones#none#3"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_objShape.Get()->GetName(), "zones(Clone)");
}

TEST_F(SpawnFromRowTest, ANameWithoutTemplateLogsItsPathAndSpawnsNothing) {
    // A pointer that isn't null and is never followed. It shows that a failed spawn clears the
    // caller's pointer instead of leaving the old value in it.
    km::GameObject* go = reinterpret_cast<km::GameObject*>(this);
    auto none =
        TargetObject::GetTarget(nullptr, 0, nullptr, RowOf(9001, "nothing_here"), nullptr, "", nullptr, go);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(go, nullptr);
    // Searching for the path with its quotes makes sure the whole path is logged and not a longer
    // one.
    EXPECT_EQ(CountLog("\"Prefabs/Targets/nothing_here\"", km::LogLevel::Error), 1);

    // The selected mate has no row: one line, and the figure's own template.
    ContrastTest::SetMetas({ContrastTest::ADD_GAMEMATE});
    Publish();
    // Drops the lines of the failed spawn above, so the count covers just the lookup of the mate.
    ClearLog();
    EXPECT_EQ(TargetResource::Resolve("Woman_Warrior#W#2").templatePath, "Prefabs/Targets/Woman_Warrior");
    EXPECT_EQ(CountLog("GameMate", km::LogLevel::Warning), 1);
}

// Writes its own figures, controllers and clips, then spawns one target per case. A figure gets an
// override only if the named asset exists and is an override controller; the type from the name is
// taken over along with it. The clips the override puts in then decide canMergeAnim and
// IsForkTruck.
TEST_F(SpawnFromRowTest, AFigureTakesItsOverrideControllerAndMovingClipsSwitchItsReactionsOff) {
    // A figure whose animator sits on its body, and a fruit that also has an animator.
    const auto withBehaviour = [](const std::string& name, const std::string& behaviour) {
        // The behaviour's name goes in twice, once as a component and once as what aniPlayer
        // refers to. The two have to agree for the spawn to find it.
        return R"({"type": "template", "root": {"name": ")" + name + R"(",
            "components": [{"type": ")" +
               behaviour + R"("},
              {"type": "TargetData", "fields": {"shape": {"aniPlayer": {"ref": "", "component": ")" +
               behaviour + R"("}}}}],
            "children": [{"name": "body", "components": [{"type": "Animator"}]}]}})";
    };
    Write("Prefabs/Targets/walker", withBehaviour("walker", "TargetExplodEffect"));
    Write("Prefabs/Targets/fruit", withBehaviour("fruit", "ExplodingFruit"));
    // The overrides below replace clips by these names, Idle and Miss, and not by the names of the
    // states.
    Write("Animators/FigureBase", R"({"type": "controller", "states": [
        {"name": "baseAction", "clip": "Idle", "loop": true}, {"name": "missAction", "clip": "Miss"}]})");
    // A controller in its own right. It loads, but as it isn't an override it must be treated like
    // a missing one.
    Write("Animators/Plain", R"({"type": "controller", "states": [{"name": "baseAction", "clip": "Idle"}]})");
    const auto overrideOf = [](const std::string& overrides) {
        return R"({"type": "override", "controller": "FigureBase", "overrides": {)" + overrides + "}}";
    };
    Write("Animators/Strolling", overrideOf(R"("Idle": "Prefabs/AnimationClips/Walk")"));
    Write("Animators/Lifting", overrideOf(R"("Miss": "Prefabs/AnimationClips/Forklift")"));
    Write("Animators/Hauling", overrideOf(R"("Idle": "Prefabs/AnimationClips/Carry",
                                              "Miss": "Prefabs/AnimationClips/Forklift")"));
    Write("Animators/Cheering", overrideOf(R"("Miss": "Prefabs/AnimationClips/Clap")"));
    // All four files have the same content, so only a clip's name can tell a moving one from Clap.
    for (const char* clip : {"Walk", "Forklift", "Carry", "Clap"})
        Write(std::string("Prefabs/AnimationClips/") + clip, R"({"type": "clip", "length": 1})");
    km::Resources::SetRoot(root_);
    auto& mate = Tables().GameMate.emplace_back();
    mate.ID = corvane::Player::instance().CurMateSelect();
    // Points the mate at the figure written above, so the Woman_Warrior case spawns a walker and
    // gets the same checks as the others.
    mate.resourceName = "walker";
    Publish();
    // The log is counted at the end and should hold only what the spawns below write.
    ClearLog();

    struct Case {
        bool mates;
        const char* name;
        const char* set;  // the override given, null for none
        ObstacleAnimType type;
        bool canMerge;
        bool forkTruck;
    };
    // In a given set, type 2 means PingPong, 1 means Loop and an unreadable type means Once.
    // Without a set the type is ignored: walker#none#2 stays at Once although it asks for 2.
    // Lifting puts in Forklift and so marks a fork truck, whereas Hauling has Carry first and the
    // scan never gets to its Forklift.
    const Case cases[] = {
        {false, "walker#Strolling#2", "Strolling", ObstacleAnimType::PingPong, false, false},
        {false, "walker#Lifting#1", "Lifting", ObstacleAnimType::Loop, false, true},
        // The scan stops at the first moving clip.
        {false, "walker#Hauling#1", "Hauling", ObstacleAnimType::Loop, false, false},
        {false, "walker#Cheering#x", "Cheering", ObstacleAnimType::Once, true, false},
        {true, "Woman_Warrior#Strolling#2", "Strolling", ObstacleAnimType::PingPong, false, false},
        // No override, a controller that is no override, a missing one: nothing given.
        {false, "walker#none#2", nullptr, ObstacleAnimType::Once, true, false},
        {false, "walker#Plain#2", nullptr, ObstacleAnimType::Once, true, false},
        {false, "walker#Missing#2", nullptr, ObstacleAnimType::Once, true, false},
        {false, "walker", nullptr, ObstacleAnimType::Once, true, false},
    };
    int id = 9001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContrastTest::SetMetas(c.mates ? std::vector<int>{ContrastTest::ADD_GAMEMATE} : std::vector<int>{});
        TargetObject* t = Spawn(RowOf(id++, c.name));
        ASSERT_NE(t, nullptr);
        auto* figure = t->m_objShape.Get()->GetComponent<TargetExplodEffect>();
        ASSERT_NE(figure, nullptr);
        auto* animator = Child(t->m_objShape.Get(), "body")->GetComponent<km::Animator>();
        if (c.set) {
            // Loading the name again has to lead to the same override object, since the checks
            // below compare identity and not content.
            const auto set =
                km::Resources::Load<km::OverrideControllerAsset>(std::string("Animators/") + c.set);
            ASSERT_TRUE(set);
            EXPECT_EQ(figure->overrideControl, set->Override());
            EXPECT_EQ(animator->GetOverrideController(), set->Override());
            // The behaviour sits on the root and the animator on its child, so this shows that the
            // figure found it further down.
            EXPECT_EQ(figure->GetAnimator(), animator);
        } else {
            EXPECT_EQ(figure->overrideControl, nullptr);
            EXPECT_EQ(animator->GetOverrideController(), nullptr);
        }
        EXPECT_EQ(figure->animType, c.type);
        EXPECT_EQ(figure->canMergeAnim, c.canMerge);
        EXPECT_EQ(figure->IsForkTruck, c.forkTruck);
    }
    // Another behaviour gets no animation set.
    ContrastTest::SetMetas({});
    // The name is as good as those above and the animator is there; only the kind of behaviour
    // differs.
    TargetObject* fruit = Spawn(RowOf(id++, "fruit#Strolling#2"));
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(Child(fruit->m_objShape.Get(), "body")->GetComponent<km::Animator>()->GetOverrideController(),
              nullptr);
    // A missing or unsuitable override counts as no error, even though two of the cases name one.
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

// The row's depth is multiplied by 9.326154 / (20 * tan(fov / 2)). At 50 degrees the divisor is
// itself about 9.326, so a depth of 10 stays 10. At 30 degrees it is about 5.359, which gives
// 17.40. Only the depth is scaled; x and y are taken as they are.
TEST_F(SpawnFromRowTest, PositionNeedsThreeEntriesAndItsDepthFollowsTheFieldOfView) {
    auto match = MatchOn(7, 50);
    corvane::TargetDataDefine two = RowOf(9001, "zones");
    two.TargetPos = {3, 4};
    two.TargetRot = {0, 90};
    TargetObject* a = Spawn(two, match.get());
    ASSERT_NE(a, nullptr);
    // Two entries aren't used in part: the 3 and the 4 are dropped and the target stays at the
    // origin.
    EXPECT_EQ(a->m_objShape.Get()->GetTransform().GetLocalPosition(), glm::vec3(0.0f));

    corvane::TargetDataDefine three = RowOf(9002, "zones");
    three.TargetPos = {1, 2, 10};
    three.TargetRot = {0, 90, 0};
    three.Scale = 2.0f;
    TargetObject* b = Spawn(three, match.get());
    ASSERT_NE(b, nullptr);
    const km::Transform& t = b->m_objShape.Get()->GetTransform();
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().y, 2.0f);
    EXPECT_NEAR(t.GetLocalPosition().z, 10.0f, 1e-4f);
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5f);  // turned 90 degrees about y
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(2.0f));

    // A narrower field of view pushes the depth out.
    auto narrow = MatchOn(8, 30);
    corvane::TargetDataDefine far = three;
    TargetObject* c = Spawn(far, narrow.get());
    EXPECT_NEAR(c->m_objShape.Get()->GetTransform().GetLocalPosition().z,
                10.0f * 9.326154f / (20.0f * std::tan(glm::radians(15.0f))), 1e-3f);
}

// The name of a zone's object is its score number counted from 1, and the index is one less, so
// "1" gives 0. A collider with any other name gives -1 and isn't switched off, as it is no zone.
TEST_F(SpawnFromRowTest, CollidersNamedByIntegersAreScoreZonesSwitchedOff) {
    TargetObject* t = Spawn(RowOf(9001, "zones"));
    ASSERT_NE(t, nullptr);
    km::GameObject* obj = t->m_objShape.Get();
    auto* one = Child(obj, "1")->GetComponent<km::Collider>();
    auto* two = Child(obj, "2")->GetComponent<km::Collider>();
    auto* x = Child(obj, "x")->GetComponent<km::Collider>();
    EXPECT_EQ(t->getScoreIndex(one), 0);
    EXPECT_EQ(t->getScoreIndex(two), 1);
    EXPECT_EQ(t->getScoreIndex(x), -1);
    EXPECT_FALSE(one->IsEnabled());
    EXPECT_FALSE(two->IsEnabled());
    EXPECT_TRUE(x->IsEnabled());
    // Spawned hidden; the child "root" is where arrows stick.
    EXPECT_FALSE(obj->IsActiveSelf());
    ASSERT_NE(t->m_transArrowRoot.Get(), nullptr);
    EXPECT_EQ(t->m_transArrowRoot.Get()->GetName(), "root");
}

// The match is on the end of the clip's name. "_wait" with nothing before it still counts, "wait"
// at the front doesn't, and a row without a hit clip never waits.
TEST_F(SpawnFromRowTest, OnlyAHitClipEndingInWaitMakesTheTargetWait) {
    struct Case {
        const char* hit;
        bool waits;
    };
    const Case cases[] = {{"slide_wait", true}, {"wait_slide", false}, {"_wait", true}, {"", false}};
    int id = 9001;
    for (const Case& c : cases) {
        corvane::TargetDataDefine row = RowOf(id++, "zones");
        row.Hit = c.hit;
        TargetObject* t = Spawn(row);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->bWaitWhenHited, c.waits) << c.hit;
    }
}

// The value is compared as a whole and not as a bit: 129 also contains 128 and yet must not start
// the clip.
TEST_F(SpawnFromRowTest, OnlyAnAttribOfExactlyAutoPlayStartsTheControlClipWhenShown) {
    for (int attrib : {128, 129}) {
        corvane::TargetDataDefine row = RowOf(9000 + attrib, "zones", attrib);
        row.CtrlAniFileName = "slide_4s";
        TargetObject* t = Spawn(row);
        ASSERT_NE(t, nullptr);
        km::ClipPlayer* player = t->m_aniEventCtrl.Get();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->HasState("slide_4s"));
        // The lengths are kept by clip name in a store shared by all targets, and the spawn has to
        // have filled in this one.
        EXPECT_FLOAT_EQ(TargetObject::_animDurations()["slide_4s"], 4.0f);
        // The target is spawned hidden, so the clip can start only now that it is shown.
        t->m_objShape.Get()->SetActive(true);
        EXPECT_EQ(player->IsPlaying("slide_4s"), attrib == 128) << "Attrib " << attrib;
    }
}

// The mark text holds the distances, then after each "@" a sideways offset and a height. The side
// follows the sign of the row's x, and 0 counts as left, so an offset of 12 gives -12 for both -4
// and 0. If the height is left out it is 0 and not the row's 1. Without an offset the row's own
// position stands. The depth is always the row's 30 here, as no match is given.
TEST_F(SpawnFromRowTest, ADistanceSignStandsAsideByTheMarkAndIsShown) {
    struct Case {
        const char* markable;
        float rowX;
        glm::vec3 at;
    };
    const Case cases[] = {
        {"30|50@12@3", -4.0f, {-12.0f, 3.0f, 30.0f}},
        {"30|50@12@3", 4.0f, {12.0f, 3.0f, 30.0f}},
        {"30|50@12", 0.0f, {-12.0f, 0.0f, 30.0f}},
        {"30|50", -4.0f, {-4.0f, 1.0f, 30.0f}},
    };
    int id = 9001;
    for (const Case& c : cases) {
        corvane::TargetDataDefine row = RowOf(id++, "cmsdistancesign@12", 0);
        row.TargetPos = {c.rowX, 1.0f, 30.0f};
        TargetObject* t = Spawn(row, nullptr, c.markable);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isDistanceMark);
        EXPECT_FALSE(t->isRealTarget);
        EXPECT_TRUE(t->m_objShape.Get()->IsActiveSelf()) << c.markable;
        EXPECT_EQ(t->m_objShape.Get()->GetTransform().GetLocalPosition(), c.at)
            << c.markable << " x " << c.rowX;
    }
    // Only the list of distances is kept, without offset and height. It is held for all targets
    // together, so it outlasts a single spawn.
    EXPECT_EQ(TargetObject::mMarkable(), "30|50");
}

}  // namespace
}  // namespace targettest
