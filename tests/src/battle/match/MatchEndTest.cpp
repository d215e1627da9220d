// Shot scoring and the match end on level 1 of the built content (one round, five shots): the
// points, popup and voice of each kind of shot, the grade from the level's thresholds and the
// record it stores, the settlement that opens, and the price strings of time-limited levels.

#include <gtest/gtest.h>

#include <climits>

#include "battle/match/CurrencyDict.h"
#include "battle/match/ShootMediator.h"
#include "battle/match/ShootResultSound.h"
#include "battle/settle/UIShootResult.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "engine/events/Messenger.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/AdArrow.h"
#include "services/ads/ContrastTest.h"
#include "shooting/player/PlayerInfo.h"
#include "src/battle/BattleFixture.h"

namespace battletest {
namespace {

using SOM = StaticObjectManager;
using Currency = Qel::Data::Currency;

// Each test works on one real match: Load builds it, Shot or a direct write to curScore sets its
// state, and the test then calls the scoring or end step itself. Results are read from three
// places: the match's own fields, the trace lines that Count and Voices filter, and the panels
// found by name in the scene.
class MatchEndTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
        // The A/B table's only group: the crown score and the new settlements.
        ContrastTest::SetMetas({ContrastTest::ARCHERY_NEW_UI});
        // The callback writes to ends through the captured fixture, so its handle is kept in a
        // member of that same fixture and not in a local of SetUp.
        matchEnds = km::Subscription(km::Messenger::AddListener<>("MATCH_END", [this] { ++ends; }));
    }
    // The player record is created before the field is loaded, and the mediator is looked up only
    // after loading has finished and five more frames have run. The cast gives null when no
    // ShootMediator is found, so callers check the result before using it. Calling it again within
    // one test starts the next case on a newly loaded level.
    ShootMediator* Load(int level = 1) {
        Proxy().create(1, 100, 100, 100, level, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
        SOM::LoadBattleField(level, GameType::TargetPractice, true);
        EXPECT_TRUE(StepUntilLoaded());
        Step(5);
        return dynamic_cast<ShootMediator*>(
            OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
    }
    static Qel::Data::PlayerProxy& Proxy() {
        return *QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    }
    // A shot of the current round whose hits score `scores`, made the match's current shot.
    static void Shot(ShootMediator& m, std::vector<int> scores) {
        auto data = std::make_shared<ShootData>();
        data->round = m.CurPlayer->curRound;
        // The list is created even when scores is empty, so a shot without hits carries an empty
        // list and not an unset one.
        data->listResults.emplace();
        for (int s : scores) {
            ShootResult r;
            r.id = 101;
            r.hitScore = s;
            data->listResults->push_back(r);
        }
        m.CurPlayer->curShoot(data);
    }
    // The first word of the line picks the trace group, and the whole line must then match
    // exactly: "battle end 1 Fail 0" is searched among the "battle" lines. A line with more text
    // after it does not count.
    int Count(const std::string& line) const {
        const std::vector<std::string> lines = Lines(line.substr(0, line.find(' ')));
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    km::Subscription matchEnds;
    int ends = 0;
    // Sound lines of the score voices (clip names).
    std::vector<std::string> Voices() const {
        std::vector<std::string> out;
        // The clip name starts at index 6, just after "sound ", and runs to the next space. If no
        // space follows, the length is huge and substr stops at the end of the line.
        for (const std::string& l : Lines("sound"))
            if (l.starts_with("sound VO_")) out.push_back(l.substr(6, l.find(' ', 6) - 6));
        return out;
    }
};

TEST_F(MatchEndTest, EachKindOfShotScoresShowsAndVoicesAsItShould) {
    struct Case {
        const char* name;
        std::vector<int> hits;
        bool dungeonPenalty;
        int added;
        const char* shown;  // the popup's number; "MISS"; "" for nothing shown
        std::vector<std::string> voices;
    };
    // A hit of -1 adds nothing and shows MISS, while a hit of 0 adds nothing and shows nothing.
    // The pair -1 and 1 sums to 0, so it shows MISS but still gets the two-hit voice. With the
    // dungeon penalty a lone ten costs 10 points, ten plus eight gains only 8, and neither is
    // voiced.
    const Case cases[] = {
        {"no hit", {}, false, 0, "MISS", {}},
        {"a miss hit", {-1}, false, 0, "MISS", {}},
        {"a zero", {0}, false, 0, "", {}},
        {"one ten", {10}, false, 10, "10", {"VO_10", "VO_10POINT"}},
        {"two hits", {10, 8}, false, 18, "18", {"VO_X10POINT_00"}},
        {"three hits", {5, 5, 5}, false, 15, "15", {"VO_X10POINT_02"}},
        {"four hits", {1, 1, 1, 1}, false, 4, "4", {"VO_X10POINT_01"}},
        {"two hits summing to zero", {-1, 1}, false, 0, "MISS", {"VO_X10POINT_00"}},
        {"above sixteen is silent", {17}, false, 17, "17", {}},
        {"dungeon, one hit", {10}, true, -10, "-10", {}},
        {"dungeon, two hits", {10, 8}, true, 8, "8", {}},
    };
    ShootMediator* m = Load();
    ASSERT_NE(m, nullptr);
    UIShootResult* ring = m->view.Get()->ringUI.Get();
    ASSERT_NE(ring, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are written for each case, so the plain cases run with the penalty off. The
        // manager is a shared instance that outlives the fixture, which is why the flag is cleared
        // again after the loop.
        DungonManager::Instance().IsDungon = c.dungeonPenalty;
        m->DungonHitWeapon = c.dungeonPenalty;
        // The dash marks a label as untouched. Without it, text left by the previous case could
        // not be told from text written by this one.
        ring->txt_Result_Common.Get()->SetText("-");
        ring->txt_Miss_Result.Get()->SetText("-");
        trace.clear();
        Shot(*m, c.hits);
        // All cases run in one match and the score carries over, so only the difference is
        // compared with the table.
        const int before = m->CurPlayer->curScore;
        m->RingScoring(nullptr);
        EXPECT_EQ(m->CurPlayer->curScore - before, c.added);
        const std::string common = ring->txt_Result_Common.Get()->GetText();
        const std::string miss = ring->txt_Miss_Result.Get()->GetText();
        if (std::string(c.shown) == "MISS") {
            EXPECT_EQ(miss, "MISS");
        } else if (*c.shown) {
            EXPECT_EQ(miss, "-");
            // The number may appear on the plain label or on the combo label, and either one
            // satisfies the case.
            EXPECT_TRUE(common == c.shown || ring->comboScore.Get()->GetText() == c.shown) << common;
        } else {
            EXPECT_EQ(common, "-");
            EXPECT_EQ(miss, "-");
        }
        const std::vector<std::string> voices = Voices();
        if (c.voices.empty()) {
            // The message after the check is evaluated only on failure, when the list has at least
            // one entry, so front() is not called on an empty list.
            EXPECT_TRUE(voices.empty()) << voices.front();
        } else {
            // The table lists the acceptable clips, of which exactly one may play. This check must
            // stop the test on failure, because the next line reads the first entry.
            ASSERT_EQ(voices.size(), 1u);
            EXPECT_NE(std::find(c.voices.begin(), c.voices.end(), voices[0]), c.voices.end()) << voices[0];
        }
    }
    DungonManager::Instance().IsDungon = false;
}

TEST_F(MatchEndTest, AMultiTargetMatchVoicesTheTotalOfLaterSingleHits) {
    Statistic analyse;
    auto shot = std::make_shared<ShootData>();
    // Two results within one shot are what make the statistic multi-target. Their scores, 9 and 3,
    // give the total of 12 passed to Choose below.
    shot->listResults.emplace(2);
    (*shot->listResults)[0].hitScore = 9;
    (*shot->listResults)[1].hitScore = 3;
    analyse.addRound(shot);
    ASSERT_TRUE(analyse.multiTarget);
    const auto voice = ShootResultSound::Choose(analyse, 1, 12);
    EXPECT_TRUE(voice == Qel::Sound::SoundEnum::VO_12 || voice == Qel::Sound::SoundEnum::VO_12POINT);
    EXPECT_EQ(ShootResultSound::Choose(analyse, 0, 0), Qel::Sound::SoundEnum::None) << "entry 0 is silent";
}

// The grade and the stored record at the match end; the table row is never changed.
TEST_F(MatchEndTest, TheGradeComesFromTheThresholdsAndTheRowKeepsItsEntries) {
    struct Case {
        std::vector<int32_t> condition;
        int score;
        ShootPhase grade;
        const char* panel;
        int gold, silver, copper;  // as stored
    };
    // Thresholds ascend as copper, silver, gold and crown, and reaching one exactly is enough.
    // With three entries the third serves for both gold and crown, so 300 of 300 gives a crown and
    // 299 falls to silver. With a fourth entry, 350 stays at gold and 400 is needed for the crown.
    const Case cases[] = {
        {{100, 200, 300}, 300, ShootPhase::Crown, "SettlePanelOfCrown(Clone)", 300, 200, 100},
        {{100, 200, 300}, 299, ShootPhase::Silver, "SettlePanelOfWinNew(Clone)", 300, 200, 100},
        {{100, 200, 300}, 100, ShootPhase::Copper, "SettlePanelOfWinNew(Clone)", 300, 200, 100},
        {{100, 200, 300}, 99, ShootPhase::Fail, "FailPanel(Clone)", 300, 200, 100},
        {{100, 200, 300, 400}, 350, ShootPhase::Gold, "SettlePanelOfWinNew(Clone)", 300, 200, 100},
        {{100, 200, 300, 400}, 400, ShootPhase::Crown, "SettlePanelOfCrown(Clone)", 300, 200, 100},
        // A short row: the missing gold score is out of reach and stored as 0.
        {{100, 200}, 5000, ShootPhase::Silver, "SettlePanelOfWinNew(Clone)", 0, 200, 100},
    };
    // This is a reference to the table's own row, so each case's thresholds are in place when the
    // match loads, and the comparison after MatchEnd would show any change that grading made to
    // them.
    corvane::ChallengeDataDefine& row = *Tables().GetChallengeDataByID(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.score << " of " << c.condition.size() << " thresholds");
        row.Condition = c.condition;
        ShootMediator* m = Load();
        ASSERT_NE(m, nullptr);
        trace.clear();
        ends = 0;
        m->CurPlayer->curScore = c.score;
        m->MatchEnd();
        EXPECT_EQ(row.Condition, c.condition);
        const Qel::Data::PlayerShootParam r = Proxy().shootParam();
        // The fail panel clears the stored grade as it opens.
        EXPECT_EQ(r.phase, c.grade == ShootPhase::Fail ? ShootPhase::None : c.grade);
        EXPECT_EQ(r.winLose, c.grade == ShootPhase::Fail ? WinOrLose::Lose : WinOrLose::Win);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.GoldScore, c.gold);
        EXPECT_EQ(r.SilverScore, c.silver);
        EXPECT_EQ(r.CopperScore, c.copper);
        EXPECT_EQ(
            Count("battle end 1 " + std::string(ShootPhaseName(c.grade)) + " " + std::to_string(c.score)), 1);
        Step(70);  // the win settlement opens after its pause and slide
        EXPECT_NE(km::GameObject::Find(c.panel), nullptr);
        // A second call on a match that has already ended must not send MATCH_END again.
        m->MatchEnd();
        EXPECT_EQ(ends, 1) << "once per match";
        Proxy().changeParam(GameType::TargetPractice);
        // The panels are looked up by name, so one left over from this case could satisfy the next
        // case's search without a new panel opening.
        for (const char* name :
             {"SettlePanelOfCrown(Clone)", "SettlePanelOfWinNew(Clone)", "FailPanel(Clone)"})
            if (km::GameObject* panel = km::GameObject::Find(name)) km::GameObject::Destroy(panel);
        Step();
    }
    const int logged = CountLog("level 1 has 2 score thresholds");
    EXPECT_GE(logged, 1);
    // The row still holds the two entries of the last case, so this call meets the same short row
    // again and must add no log line.
    ShootMediator::ReadThresholds(&row);
    EXPECT_EQ(CountLog("level 1 has 2 score thresholds"), logged) << "logged once per level";
}

TEST_F(MatchEndTest, FruitGoalsDecideTheCrownOfAFruitLevel) {
    // On a fruit level the crown depends on the goals and not on the fourth threshold: 500 points
    // stay at gold while a goal is open, and 300 are enough once all are complete. Complete goals
    // do not lift a score below gold, so 299 remains silver.
    const ShootMediator::Thresholds t{100, 200, 300, 400};
    EXPECT_EQ(ShootMediator::Grade(500, t, true, false), ShootPhase::Gold) << "a fruit goal still open";
    EXPECT_EQ(ShootMediator::Grade(300, t, true, true), ShootPhase::Crown) << "every fruit goal complete";
    EXPECT_EQ(ShootMediator::Grade(299, t, true, true), ShootPhase::Silver);
    // INT_MAX stands for a threshold that cannot be reached; even one point below it the grade is
    // still silver.
    EXPECT_EQ(ShootMediator::Grade(INT_MAX - 1, {100, 200, INT_MAX, INT_MAX}, false, false),
              ShootPhase::Silver);
}

TEST_F(MatchEndTest, DecliningTheExtraShotsEndsTheMatchAtOnceAndAFailCostsStamina) {
    ShootMediator* m = Load();
    ASSERT_NE(m, nullptr);
    // One arrow is left, so the empty shot below uses up the last one and RoundFinish opens the
    // offer instead of going on.
    m->CurPlayer->curArrow = m->CurPlayer->initedArrowCnt - 1;
    Shot(*m, {});
    m->RoundFinish();
    km::GameObject* offer = km::GameObject::Find("AdArrow(Clone)");
    ASSERT_NE(offer, nullptr);
    const int hp = corvane::Player::instance().hp();
    trace.clear();
    offer->GetComponent<AdArrow>()->OnClickContinue();
    // No frame is stepped between the click and this check, so the end must have happened inside
    // the click handler itself.
    EXPECT_EQ(Count("battle end 1 Fail 0"), 1) << "no recovery wait";
    EXPECT_NE(km::GameObject::Find("FailPanel(Clone)"), nullptr);
    EXPECT_EQ(corvane::Player::instance().hp(), hp) << "only a time level's fail costs stamina here";
    m->OnFail();
    EXPECT_EQ(corvane::Player::instance().hp(), std::max(0, hp - 1));
    // Two more calls than the starting stamina carry the count past zero whatever that value was.
    for (int i = 0; i < hp + 2; ++i)
        m->OnFail();
    EXPECT_EQ(corvane::Player::instance().hp(), 0) << "never below 0";
}

TEST_F(MatchEndTest, PriceStringsGiveOneCurrencyPerTarget) {
    struct Case {
        const char* text;
        std::map<int32_t, Currency> prices;
        int errors;
    };
    // Entries are separated by bars and read as target, currency type and amount, where type 1 is
    // Dollar and 2 is Diamond. Empty entries are skipped without a log line. For a repeated target
    // the first price stays, so 12 keeps 5 and not 9. In the fourth string only target 9 is well
    // formed; the other four entries are dropped and logged once each.
    const Case cases[] = {
        {"", {}, 0},
        {"5:1:10||6:2:3", {{5, {CurrencyType::Dollar, 10}}, {6, {CurrencyType::Diamond, 3}}}, 0},
        {"12:1:5|13:2:1|12:1:9", {{12, {CurrencyType::Dollar, 5}}, {13, {CurrencyType::Diamond, 1}}}, 0},
        {"7:1|8:2:x|9:1:4|10:a:1|:1:2", {{9, {CurrencyType::Dollar, 4}}}, 4},
        {"|||", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log keeps growing across the cases, so errors are counted as the increase since this
        // point.
        const int before = CountLog("GetCurrencyDict");
        EXPECT_EQ(GetCurrencyDict(c.text), c.prices);
        EXPECT_EQ(CountLog("GetCurrencyDict") - before, c.errors);
    }
}

}  // namespace
}  // namespace battletest
