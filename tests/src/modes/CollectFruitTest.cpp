// Fruit collection: the goals parsed from a Level row's list (bad entries skipped with a line),
// the scene's collector made once per scene with one listener across loads, its count against
// the goals by the controller's object name, the questions the game asks, the slot anchors, and
// a second level in the same scene reading its own goals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/events/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/Core.h"
#include "modes/CollectFruit.h"
#include "src/frame/FrameFixture.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace {

// Checks how killed fruit is counted against a level's goals. PlayLevel writes a goal list into a
// level's row and makes that level the battle's, the collector turns the list into open goals, and
// Kill broadcasts a death that it matches by the name of the controller's object. A met goal moves
// from fruitInfoDic to completeFruitInfoList. The collector picks up a change of level by itself,
// while the tests call ResetFruitInfo when the same level gets another list.
constexpr const char* kTargetDead = "TARGET_DEAD";

class CollectFruitTest : public frametest::FrameTest {
protected:
    // Level `level` of the built tables gets `goals` and becomes the battle's level.
    void PlayLevel(int level, std::vector<std::string> goals) {
        // Tables are published only when there are none, so a later call in the same test works on
        // the rows already in use.
        if (!DataManager::Instance().csvData) frametest::PublishBuiltTables();
        DataManager::Instance().csvData->GetLevelByID(level)->collectFruit = std::move(goals);
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
        QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->create(
            1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    }
    // A target whose controller sits on an object of that name.
    struct Fruit {
        // The name goes on the controller's object because that is what the collector reads. Kill
        // sends the address of the target member, so the Fruit must be alive during the broadcast.
        explicit Fruit(const std::string& name) {
            km::GameObject* obj = km::GameObject::Create(name);
            target.targetCtrl =
                obj->AddComponent<corvane::TargetController>()->GetHandleAs<corvane::TargetController>();
        }
        TargetObject target;
    };
    static void Kill(TargetObject& t) {
        // The types are spelled out because a bare nullptr would not carry the ShootResult pointer
        // type that belongs to this message.
        km::Messenger::Broadcast<TargetObject*, const ShootResult*>(kTargetDead, &t, nullptr);
    }
    // Turns each goal into one comparable string: "apple 苹果 1/2" is prefab name, shown name, kills
    // so far and kills needed.
    static std::vector<std::string> Describe(const FruitInfoList& goals) {
        std::vector<std::string> out;
        for (const FruitInfoRef& g : goals)
            out.push_back(g->prefabName + " " + g->name + " " + std::to_string(g->currentNum) + "/" +
                          std::to_string(g->num));
        return out;
    }
};

TEST_F(CollectFruitTest, OneCollectorPerSceneAndOneListenerAcrossLoads) {
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        // Round 0 uses the scene the fixture provides; the next two load a new one. A listener
        // left over from an earlier scene would raise the count above 1.
        if (load) km::SceneManager::LoadScene("Empty");
        CollectFruit* c = CollectFruit::instance();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(CollectFruit::instance(), c);
        EXPECT_EQ(c->GetGameObject()->GetName(), "GameObject") << "a new unnamed object";
        EXPECT_EQ(km::Messenger::ListenerCount(kTargetDead), 1u);
        EXPECT_TRUE(km::Messenger::IsPermanent(kTargetDead));
    }
    // Destroys at once, so the listener count can be checked without running a frame.
    km::GameObject::DestroyImmediate(CollectFruit::instance()->GetGameObject());
    EXPECT_EQ(km::Messenger::ListenerCount(kTargetDead), 0u);
}

TEST_F(CollectFruitTest, GoalsComeFromTheLevelsListAndBadEntriesAreSkippedWithALine) {
    struct Case {
        const char* name;
        std::vector<std::string> conf;
        std::vector<std::string> goals;
        int errorLines;
    };
    // Index 1 is pumpkin, 2 apple and 3 dragon. Index 0 and a repeated kind are dropped silently,
    // while a malformed entry costs one error line. In the fourth case four entries fail and "2:4"
    // behind them is still read, so one bad entry does not end the parsing.
    const Case cases[] = {
        {"pumpkin and dragon in list order", {"1:5", "3:2"}, {"pumpkin 南瓜 0/5", "dragon 火龙果 0/2"}, 0},
        {"index 0 is the empty slot: no watermelon", {"0:4"}, {}, 0},
        {"a kind listed twice keeps its first count", {"2:3", "2:7"}, {"apple 苹果 0/3"}, 0},
        {"no colon, a non-integer part, an index above 3",
         {"x:1", "4:2", "2", "1:y", "2:4"},
         {"apple 苹果 0/4"},
         4},
        {"no list", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        PlayLevel(5, c.conf);
        CollectFruit* collector = CollectFruit::instance();
        collector->ResetFruitInfo();
        EXPECT_EQ(Describe(collector->GetFruitInfos()), c.goals);
        EXPECT_EQ(CountLog("CollectFruit: fruit goal", km::LogLevel::Error), c.errorLines);
        if (c.errorLines) {
            // The quotes are part of the search: "2" in quotes matches the entry without a colon
            // but not "2:4". The entry "1:y" is covered only by the total of four.
            for (const char* bad : {"\"x:1\"", "\"4:2\"", "\"2\""})
                EXPECT_EQ(CountLog(bad, km::LogLevel::Error), 1) << bad;
        }
        EXPECT_EQ(CollectFruit::IsCollectFruitChallenge(), !c.goals.empty());
    }
}

TEST_F(CollectFruitTest, TheParsedListFillsThreeSlotsAndWritesBackOnlyItsGoals) {
    const CollectFtuitConf conf({"1:5", "3:2"});
    // Each slot maps to a kind and its count. Two goals leave slot 2 with the filler {0, 0}, which
    // ToConf leaves out again. Unlike the goal list, this map keeps a kind that is listed twice.
    const CollectFruitDic expected = {{0, {{1, 5}}}, {1, {{3, 2}}}, {2, {{0, 0}}}};
    EXPECT_EQ(conf.dic, expected);
    EXPECT_EQ(conf.ToConf(), (std::vector<std::string>{"1:5", "3:2"}));
    EXPECT_EQ(CollectFtuitConf({"1:1", "2:1", "3:1", "1:2"}).dic.size(), 4u)
        << "a longer list keeps every entry";
}

TEST_F(CollectFruitTest, DeadFruitCountByTheirControllersNameUntilEveryGoalIsMet) {
    PlayLevel(5, {"2:2", "1:1"});
    CollectFruit* c = CollectFruit::instance();
    // Names are matched by what they contain: "greenapple" counts as apple and
    // "pumpkin_ring(Clone)" as pumpkin.
    Fruit apple("apple"), green("greenapple"), capital("Apple"), pumpkin("pumpkin_ring(Clone)");
    TargetObject bare;
    EXPECT_TRUE(CollectFruit::IsCollectFruitChallenge());
    EXPECT_FALSE(CollectFruit::IsAllComplete());

    Kill(capital.target);
    Kill(bare);
    EXPECT_EQ(Describe(c->fruitInfoDic), (std::vector<std::string>{"apple 苹果 0/2", "pumpkin 南瓜 0/1"}))
        << "the test is case-sensitive; a target without a controller is no fruit";
    // Two kills bring apple to 2/2, and it leaves the open list with the second. Pumpkin is still
    // open, so not all is complete.
    Kill(apple.target);
    Kill(green.target);
    EXPECT_EQ(Describe(c->fruitInfoDic), (std::vector<std::string>{"pumpkin 南瓜 0/1"}));
    EXPECT_EQ(Describe(c->completeFruitInfoList), (std::vector<std::string>{"apple 苹果 2/2"}));
    EXPECT_FALSE(CollectFruit::IsAllComplete());
    Kill(pumpkin.target);
    // The further apple kill finds no open apple goal, so the finished entry stays at 2/2 and does
    // not become 3/2.
    Kill(apple.target);
    EXPECT_TRUE(CollectFruit::IsAllComplete());
    EXPECT_TRUE(CollectFruit::IsCollectFruitChallenge());
    EXPECT_EQ(Describe(c->completeFruitInfoList),
              (std::vector<std::string>{"apple 苹果 2/2", "pumpkin 南瓜 1/1"}))
        << "a met goal counts no more";
}

TEST_F(CollectFruitTest, AGoalOfZeroStaysOpenUntilOneDiesAndNoGoalsAnswerNo) {
    // A goal is tested for completion when a fruit dies, not when it is parsed, so 0/0 counts as
    // open until the first dragon falls.
    PlayLevel(5, {"3:0"});
    Fruit dragon("dragon");
    EXPECT_EQ(CollectFruit::instance()->GetFruitInfos().size(), 1u);
    EXPECT_FALSE(CollectFruit::IsAllComplete());
    Kill(dragon.target);
    EXPECT_TRUE(CollectFruit::IsAllComplete());

    // With no goals both questions answer no, so a false IsAllComplete alone does not mean that a
    // goal is still open.
    PlayLevel(5, {});
    CollectFruit::instance()->ResetFruitInfo();
    EXPECT_FALSE(CollectFruit::IsCollectFruitChallenge());
    EXPECT_FALSE(CollectFruit::IsAllComplete());
}

TEST_F(CollectFruitTest, ASecondLevelInTheSameSceneReadsItsOwnGoals) {
    PlayLevel(5, {"1:2"});
    Fruit pumpkin("pumpkin");
    // Leaves level 5 at 1/2. The 0/2 expected at the end therefore shows that the earlier count
    // was dropped.
    Kill(pumpkin.target);
    PlayLevel(6, {"2:1"});
    EXPECT_EQ(Describe(CollectFruit::instance()->GetFruitInfos()),
              (std::vector<std::string>{"apple 苹果 0/1"}));
    PlayLevel(5, {"1:2"});
    EXPECT_EQ(Describe(CollectFruit::instance()->GetFruitInfos()),
              (std::vector<std::string>{"pumpkin 南瓜 0/2"}))
        << "back on level 5 the count starts again";
}

TEST_F(CollectFruitTest, SlotAnchorsExistForOneToThreeGoals) {
    PosList* list = km::GameObject::Create("PosList")->AddComponent<PosList>();
    EXPECT_EQ(list->GetList(1), &list->list1);
    EXPECT_EQ(list->GetList(2), &list->list2);
    EXPECT_EQ(list->GetList(3), &list->list3);
    for (int none : {0, 4, -1})
        EXPECT_EQ(list->GetList(none), nullptr) << none;
}

}  // namespace
