// The load of a level's targets from table rows made in code: trees, chains and their faults,
// distance marks, the depth range and the miss object, key levels; and what changes the
// registry after the load: the DieRule-4 child, destruction with reference removal and the
// spawns from a living target.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/view/BaseShootView.h"
#include "data/player/Player.h"
#include "engine/render/Renderer.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/MissCollider.h"
#include "src/targets/SpawnFixture.h"
#include "targets/looks/TargetRendererGather.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"

namespace targettest {
namespace {

// Tests describe a level as table rows through Target, Group and Level, make them visible with
// Publish, and then load them with Start. That order matters, because the load works from the
// published tables. Load covers the last steps for a test with one level; tests with several
// levels add them all, publish once and call Start for each.
class TargetLoadTest : public SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        // The load makes its miss object from this template, and tests read it back as
        // mgr.missColl.
        Write("UnPack/MissingFire", R"({"type": "template", "root": {"name": "MissingFire", "tag": "miss",
            "components": [{"type": "MissCollider"}, {"type": "BoxCollider", "fields": {"size": [2000, 2000, 1]}}]}})");
    }

    // A TargetData row: `resource` is a fixture template ("ringed" is a real target with a
    // controller, "zones" is not real).
    corvane::TargetDataDefine& Target(int id, std::string resource, glm::vec3 pos = {0, 0, 0},
                                      int dieRule = 0, int reId = 0) {
        // Callers use the returned reference at once, before another row is appended to the table.
        corvane::TargetDataDefine& row = Tables().TargetData.emplace_back(RowOf(id, std::move(resource)));
        row.TargetPos = {pos.x, pos.y, pos.z};
        row.DieRule = dieRule;
        row.ReID = reId;
        return row;
    }
    void Group(int group, std::initializer_list<int> ids) {
        for (int id : ids) {
            auto& row = Tables().TargetGroup.emplace_back();
            // The size after appending serves as the row's own ID, so IDs run 1, 2, 3 across all
            // groups; GroupID is what ties rows together.
            row.ID = static_cast<int>(Tables().TargetGroup.size());
            row.GroupID = group;
            row.TargetID = id;
        }
    }
    void Level(int level, std::string roundText, int constraint = 2) {
        auto& levelRow = Tables().Level.emplace_back();
        levelRow.ID = level;
        levelRow.roundTargetIds = std::move(roundText);
        // The challenge row shares the level's ID because Start looks it up by that number. Both
        // rows are needed for the starting depth, which depends on ConstraintType and on the round
        // text.
        auto& challenge = Tables().ChallengeData.emplace_back();
        challenge.ID = level;
        challenge.ConstraintType = constraint;
    }
    // The match on a published level: its player there, a shooting view whose target root stands
    // at `root`, and the current manager, loaded with group `level`.
    TargetManager& Start(int level, std::string_view markable = "", glm::vec3 root = {0, 0, 0}) {
        match_ = std::make_shared<ShootMediator>();
        match_->CurPlayer = std::make_shared<PlayerInfo>();
        match_->CurPlayer->choosenFieldID = level;
        match_->challenge = DataManager::Instance().csvData->GetChallengeDataByID(level);
        km::GameObject* view = km::GameObject::Create("ShootView");
        km::GameObject* group = km::GameObject::Create("TargetGroup");
        group->GetTransform().SetParent(&view->GetTransform(), false);
        // Set after the parenting and as a position in the world; its z is added to the depth of
        // targets that hang directly under this root.
        group->GetTransform().SetPosition(root);
        match_->baseView = view->AddComponent<BaseShootView>()->GetHandleAs<BaseShootView>();
        match_->baseView->transTarget = group->GetHandle();
        // The manager is given a raw pointer to the match, so match_ has to keep the match alive
        // while the manager is in use.
        mgr_ = TargetManager::Instance(match_.get());
        mgr_->load(level, markable, nullptr, GameType::TargetPractice);
        return *mgr_;
    }
    // Level `level` with its round text, published, and loaded.
    TargetManager& Load(int level, std::string roundText, std::string_view markable = "",
                        glm::vec3 root = {0, 0, 0}) {
        Level(level, std::move(roundText));
        Publish();
        return Start(level, markable, root);
    }
    // IDs come back in list order, so a comparison checks the order of loading as well as the
    // members.
    static std::vector<int> Ids(const std::vector<TargetObject*>& list) {
        std::vector<int> ids;
        for (const TargetObject* t : list)
            ids.push_back(t->m_targetData.ID);
        return ids;
    }
    // Gives the first target made from row `id`, or null if there is none. A row that is spawned
    // several times gives several targets with one ID.
    static TargetObject* ById(const std::vector<TargetObject*>& list, int id) {
        auto it = std::find_if(list.begin(), list.end(),
                               [id](TargetObject* t) { return t->m_targetData.ID == id; });
        return it == list.end() ? nullptr : *it;
    }
    km::GameObject* Root() { return match_->baseView->transTarget.Get(); }
    // The target must have a parent, since the result of GetParent is used without a check.
    static km::GameObject* ParentOf(TargetObject* t) {
        return t->m_objShape->GetTransform().GetParent()->GetGameObject();
    }

    std::shared_ptr<ShootMediator> match_;
    // Keeps alive the manager that Start returns by reference. The next Start replaces it, so a
    // reference from an earlier Start should not be used after that.
    std::shared_ptr<TargetManager> mgr_;
};

TEST_F(TargetLoadTest, TreesLoadInOrderIntoTheirRoundsWithTheirSuccessorsParked) {
    Target(30, "cmsdistancesign@12", {5, 0, 30});
    Target(-30, "cmsdistancesign@12", {-5, 0, 30});
    // Child ids are separated by "#". The entry "abc" is no number and yields no target, while 903
    // after it still loads.
    Target(901, "ringed", {0, 0, 10}).Child = "902#abc#903";
    // back() is row 901, so this has to come before the next Target call. The single name serves
    // the first child alone.
    Tables().TargetData.back().cNode = "hd";
    // DieRule 1 with ReID 904 makes 904 the successor, which is created along with 902 at load
    // time.
    Target(902, "zones", {0, 0, 15}, 1, 904);
    Target(903, "zones", {0, 0, 5});
    Target(904, "zones", {0, 0, 40});
    // Row 905 belongs to the group, yet no target from it appears in the lists below, and the rows
    // after it still load.
    Target(905, "RollDroid_small");
    Target(906, "ringed", {2, 0, 20});
    Target(907, "ringed", {4, 0, 20});
    Group(1, {901, 905, 906, 907});
    // "|" separates rounds: 901 goes to round 0 and 906 to round 1. The "30" is the mark text, and
    // the root stands at depth 300.
    TargetManager& mgr = Load(1, "901|906", "30", {0, 0, 300});

    // Distance marks come first, then the group's rows in order. Each tree is walked in depth:
    // 901, its child 902, that child's successor 904, and then the second child 903.
    EXPECT_EQ(Ids(mgr.targets), std::vector<int>({30, -30, 901, 902, 904, 903, 906, 907}));
    EXPECT_EQ(Ids(mgr.roundTargets[-1]), std::vector<int>({30, -30}));
    EXPECT_EQ(Ids(mgr.roundTargets[0]), std::vector<int>({901, 902, 904, 903, 907})) << "907 is in no round";
    EXPECT_EQ(Ids(mgr.roundTargets[1]), std::vector<int>({906}));
    // The check asks for an entry in each round, whether or not it holds a target.
    for (int round : {-1, 0, 1})
        EXPECT_TRUE(mgr.roundRandomTargets.contains(round)) << round;

    TargetObject* root = ById(mgr.targets, 901);
    TargetObject* child = ById(mgr.targets, 902);
    TargetObject* successor = ById(mgr.targets, 904);
    TargetObject* second = ById(mgr.targets, 903);
    km::GameObject* anchor = Child(root->m_objShape.Get(), "hd");
    EXPECT_EQ(child->FatherObj, root);
    EXPECT_EQ(successor->FatherObj, root) << "a successor keeps its predecessor's father";
    EXPECT_EQ(second->FatherObj, root);
    EXPECT_EQ(ParentOf(child), anchor);
    EXPECT_EQ(ParentOf(successor), anchor);
    EXPECT_EQ(ParentOf(second), Root()) << "cNode names no anchor for the third child";
    EXPECT_EQ(child->nextTarObj, successor);
    EXPECT_EQ(successor->prevTarObj, child);
    // Until it takes over, a successor waits at this fixed spot in the world, whatever its row
    // says; the row of 904 gives (0, 0, 40).
    EXPECT_EQ(successor->getWorldPos(), glm::vec3(0, -50, -50));
    EXPECT_EQ(root->nextTarObj, nullptr);

    // Roots add the target root's depth (300); 904 adds its anchor's (310) and its own 40.
    EXPECT_FLOAT_EQ(mgr.Max_Target_Z(), 350.0f);
    EXPECT_FLOAT_EQ(mgr.Min_Target_Z(), 300.0f);
    MissCollider* miss = mgr.missColl.Get();
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss->GetTransform().GetParent(), &Root()->GetTransform());
    // The miss object's local z is the farthest depth plus 130: 350 + 130 = 480.
    EXPECT_FLOAT_EQ(miss->GetTransform().GetLocalPosition().z, 480.0f);
}

TEST_F(TargetLoadTest, ChainsThatComeBackOrHaveAnUnknownRuleStopWithOneLine) {
    // 401 leads to 402 and 402 back to 401. The chain ends when 401 turns up again, so both
    // targets are made once and one error is logged.
    Target(401, "zones", {0, 0, 10}, 1, 402);
    Target(402, "zones", {0, 0, 10}, 2, 401);
    // DieRule 7 is not a known rule, so 411 itself loads but its successor 412 is never made, and
    // the log line is a warning.
    Target(411, "zones", {0, 0, 10}, 7, 412);
    Target(412, "zones", {0, 0, 10});
    Group(1, {401, 411});
    // "&" joins ids within one round, in contrast to "|", which starts the next.
    TargetManager& mgr = Load(1, "401&411");
    EXPECT_EQ(Ids(mgr.targets), std::vector<int>({401, 402, 411}));
    EXPECT_EQ(CountLog("successor chain of TargetData row 401 comes back to row 401", km::LogLevel::Error),
              1);
    EXPECT_EQ(CountLog("TargetData row 411 has DieRule 7", km::LogLevel::Warning), 1);
    EXPECT_EQ(ById(mgr.targets, 411)->nextTarObj, nullptr);
}

TEST_F(TargetLoadTest, DistanceMarksFollowTheLargestDistanceOfTheMarkText) {
    struct Case {
        const char* markable;
        std::vector<int> marks;
        int errors;
    };
    // The largest number sets the reach, and a pair loads when its distance is within it. "50|110"
    // reaches 110 and takes in both pairs, "10" falls short of 30 and loads none, and in "30|5x"
    // the faulty part is logged and skipped while 30 still counts.
    const Case cases[] = {
        {"30|5x", {30, -30}, 1},
        {"50|110", {30, -30, 50, -50}, 0},
        {"50@3@1", {30, -30, 50, -50}, 0},
        {"10", {}, 0},
        {"NONE", {}, 0},
        {"", {}, 0},
    };
    for (int id : {30, -30, 50, -50})
        Target(id, "cmsdistancesign@12", {id > 0 ? 5.0f : -5.0f, 0, std::abs(id) * 1.0f});
    Publish();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markable);
        ClearLog();
        // A new manager for each case keeps marks of the previous one out of the list.
        // LoadMarkTargets is called directly, with no match or level behind it.
        TargetManager mgr;
        mgr.LoadMarkTargets(c.markable);
        EXPECT_EQ(Ids(mgr.roundTargets[-1]), c.marks);
        EXPECT_EQ(CountLog("is not an integer; skipped", km::LogLevel::Error), c.errors);
    }
}

TEST_F(TargetLoadTest, SignsOfDistancesTheMarkTextDoesNotNameTurnGrey) {
    Write("Prefabs/Materials/sign", R"({"type": "material", "shader": "Standard"})");
    // Both templates name the same material, so greying one sign in place would grey the other
    // too.
    for (const char* name : {"cmsdistancesign@10", "cmsdistancesign@30"})
        Write(std::string("Prefabs/Targets/") + name,
              std::string(R"({"type": "template", "root": {"name": ")") + name + R"(",
            "components": [{"type": "TargetRendererGather", "fields": {"Renderers": [{"ref": "board"}]}}],
            "children": [{"name": "board", "components": [{"type": "MeshRenderer",
                "fields": {"materials": ["Prefabs/Materials/sign"]}}]}]}})");
    Target(30, "cmsdistancesign@30", {5, 0, 30});
    // The number in the sign's name decides the colour, not the row ID: this row is 50 but shows
    // the sign for 10.
    Target(50, "cmsdistancesign@10", {5, 0, 50});
    // The reach is 110, so both rows load. Neither has a row with the negated ID, and each loads
    // without it.
    TargetManager& mgr = Load(1, "", "110");
    ASSERT_EQ(Ids(mgr.roundTargets[-1]), std::vector<int>({30, 50}));
    const auto material = [](TargetObject* t) { return t->customerRenderer()->Renderers[0]->GetMaterial(); };
    km::Material* thirty = material(mgr.roundTargets[-1][0]);
    km::Material* ten = material(mgr.roundTargets[-1][1]);
    EXPECT_TRUE(thirty->IsKeywordEnabled("GRAY_ON")) << "\"30\" is not in \"110\"";
    // A grey sign has just one of the two keywords on, so both have to be checked.
    EXPECT_FALSE(thirty->IsKeywordEnabled("GRAY_OFF"));
    EXPECT_FALSE(ten->IsKeywordEnabled("GRAY_ON")) << "\"10\" is, as a plain substring";
    EXPECT_NE(thirty, ten) << "each sign greys its own copy of the shared material";
}

TEST_F(TargetLoadTest, TheStartingDepthComesFromTheLevelAndTheMissObjectGoesBehindIt) {
    // With an empty group no target can raise the depth, so `depth` is the value the level itself
    // gives.
    struct Case {
        int constraint;
        const char* roundText;
        float depth;
    };
    // ConstraintType 1 gives 200 with or without round text. With type 2 the text decides: blank
    // gives 0 and "7" gives 220.
    const Case cases[] = {{1, "", 200.0f}, {2, "", 0.0f}, {2, "7", 220.0f}, {1, "7", 200.0f}};
    // The cases become levels 2 to 5, all added before the one Publish.
    for (size_t i = 0; i < std::size(cases); ++i)
        Level(static_cast<int>(i) + 2, cases[i].roundText, cases[i].constraint);
    Publish();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.constraint) + " \"" + c.roundText + "\"");
        // Each Start makes a new manager. The farthest depth of a manager only rises, so reusing
        // one would carry 200 into the case that expects 0.
        TargetManager& mgr = Start(static_cast<int>(i) + 2);
        EXPECT_TRUE(mgr.targets.empty()) << "the group has no rows";
        EXPECT_FLOAT_EQ(mgr.Max_Target_Z(), c.depth);
        ASSERT_NE(mgr.missColl.Get(), nullptr);
        EXPECT_FLOAT_EQ(mgr.missColl->GetTransform().GetLocalPosition().z, c.depth + 130.0f);
    }
}

TEST_F(TargetLoadTest, ATakenKeyTargetStaysAwayOnlyOnItsKeyLevel) {
    Target(920, "ringed");
    Target(921, "ringed");
    // Levels 4 and 5 get the same two targets, so a difference in what loads comes from the level
    // number.
    for (int level : {4, 5}) {
        Level(level, "920&921");
        Group(level, {920, 921});
    }
    Publish();
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        // The key is recorded before Start because the load is where a taken key target is left
        // out. Both levels record 920, but only level 4 drops it.
        corvane::Player::instance().SetLevelKey(level, 920);
        EXPECT_EQ(Ids(Start(level).targets),
                  level == 4 ? std::vector<int>({921}) : std::vector<int>({920, 921}));
    }
}

TEST_F(TargetLoadTest, ADeadDieRule4TargetHoldsItsRoundUntilTheNextShowingReplacesIt) {
    // With DieRule 4 the successor 951 takes the place of 950 when the round is next shown, not at
    // the moment of death.
    Target(950, "ringed", {0, 0, 10}, 4, 951);
    Target(951, "zones", {1, 2, 3});
    Group(1, {950});
    TargetManager& mgr = Load(1, "950");
    TargetObject* dead = ById(mgr.targets, 950);
    km::GameObject* former = km::GameObject::Create("FormerParent");
    // The parent has to be remembered before the showing, which hangs the replacement under it.
    dead->m_objShapeParent = former->GetHandle();
    dead->IsDead = true;
    // The round stays open although its one target is dead, because a replacement is still due.
    EXPECT_FALSE(mgr.checkRoundTarget(0));

    // The showing takes 950 out of the registry and puts 951 in, so `dead` is not used after this
    // call.
    mgr.showRoundTarget(0);
    EXPECT_EQ(Ids(mgr.targets), std::vector<int>({951}));
    EXPECT_EQ(Ids(mgr.roundTargets[0]), std::vector<int>({951}));
    TargetObject* child = mgr.roundTargets[0][0];
    EXPECT_EQ(ParentOf(child), former);
    EXPECT_TRUE(child->m_objShape->IsActiveSelf());
    EXPECT_EQ(child->m_objShape->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(mgr.checkRoundTarget(0)) << "the child is not a real target";
}

TEST_F(TargetLoadTest, DestroyingWithReferenceRemovalLeavesTheRegistry) {
    // ShowRandomOne also enters the target in the round's random list, so a removal has three
    // lists to clean: targets, roundTargets and roundRandomTargets.
    Target(960, "ringed").Attrib =
        static_cast<int>(TargetAttribs::DeadNextRound) | static_cast<int>(TargetAttribs::ShowRandomOne);
    Target(961, "ringed");
    Group(1, {960, 961});
    TargetManager& mgr = Load(1, "960&961");
    TargetObject* gone = ById(mgr.targets, 960);
    ASSERT_EQ(Ids(mgr.roundRandomTargets[0]), std::vector<int>({960}));
    // A call without removal leaves the lists as they are, and the same target can still be
    // destroyed with removal afterwards.
    gone->DestroyTarget(false);
    EXPECT_EQ(Ids(mgr.targets), std::vector<int>({960, 961})) << "without removal it stays";
    gone->DestroyTarget(true);
    EXPECT_EQ(Ids(mgr.targets), std::vector<int>({961}));
    EXPECT_EQ(Ids(mgr.roundTargets[0]), std::vector<int>({961}));
    EXPECT_TRUE(mgr.roundRandomTargets[0].empty());
    // Reading `gone` here relies on the object outliving its place in the lists.
    EXPECT_FALSE(gone->m_objShape->IsActiveSelf());
}

TEST_F(TargetLoadTest, SpawnsFromALivingTargetJoinTheCurrentRound) {
    Target(970, "ringed", {0, 0, 10});
    Target(971, "zones", {3, 0, 0});
    Group(1, {970});
    TargetManager& mgr = Load(1, "970");
    // The current round differs from the boss's own round 0, which shows which of the two a spawn
    // joins.
    match_->CurPlayer->curRound = 2;
    TargetObject* boss = ById(mgr.targets, 970);

    // A soldier joins the player's current round, keeps the boss as its father and is active at
    // once.
    TargetObject* soldier = boss->CreateBossSoldier(971);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->FatherObj, boss);
    EXPECT_EQ(Ids(mgr.roundTargets[2]), std::vector<int>({971}));
    EXPECT_TRUE(soldier->m_objShape->IsActiveSelf()) << "activated";

    // The position passed in wins over the row's (3, 0, 0), and the bomb gets no father.
    TargetObject* bomb = boss->CreateDropBoom(971, {7, 0, 9});
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->FatherObj, nullptr);
    EXPECT_EQ(bomb->m_objShape->GetTransform().GetLocalPosition(), glm::vec3(7, 0, 9));

    // An attack bullet starts inactive and is placed at the boss's node of the given name.
    TargetObject* bullet = boss->CreateAttackBullet(971, "hd");
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(bullet->m_objShape->IsActiveSelf());
    EXPECT_EQ(bullet->getWorldPos(), boss->FindNode("hd")->GetPosition());

    // Unlike a soldier, a child goes into the boss's own round 0, behind the boss, and not into
    // the current round 2.
    TargetObject* child = boss->CreateChild(971, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Ids(mgr.roundTargets[0]), std::vector<int>({970, 971})) << "the spawning target's round";
    EXPECT_TRUE(child->m_objShape->IsActiveSelf());

    // Once the boss is dead, soldiers and both kinds of bullet come back as null, so callers have
    // to check the result.
    boss->IsDead = true;
    EXPECT_EQ(boss->CreateBossSoldier(971), nullptr);
    EXPECT_EQ(boss->CreateDefenceBullet(971, "hd"), nullptr);
    EXPECT_EQ(boss->CreateAttackBullet(971, "hd"), nullptr);
    EXPECT_NE(boss->CreateDropBoom(971, {0, 0, 0}), nullptr) << "a dead target still drops";
}

}  // namespace
}  // namespace targettest
