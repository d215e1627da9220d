// The dungeon battle panels over the project's content and tables: the entry panel of a battle
// cell (level 2004, a shotgun level worth 30 points with the rewards 5:0:300, 2:1:2, 62:2:2 and
// 0:3:1), the settlement at the battle's end, the reading of reward texts, and the gun factory
// opened from the map screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/StaticObjectManager.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/core/Log.h"
#include "engine/events/Messenger.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/core/Core.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundEngine.h"
#include "frame/util/UtilitySources.h"
#include "modes/dungeon/DungonCellController.h"
#include "modes/dungeon/DungonController.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/dungeon/DungonOwnWeaponItemCtrl.h"
#include "modes/dungeon/battle/DungonLevelEnterPanel.h"
#include "modes/dungeon/battle/DungonRewardText.h"
#include "modes/dungeon/battle/DungonSettlePanel.h"
#include "modes/dungeon/battle/DungonWeaponItem.h"
#include "modes/dungeon/battle/DungonWeaponPanel.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "shooting/player/PlayerInfo.h"
#include "src/battle/BattleFixture.h"

namespace battletest {
namespace {

using corvane::Player;
namespace pb = corvane::data;

// Runs the dungeon panels as real prefabs in a stepped engine and judges them by their widgets, by
// the player record and by the trace lines that battle loads, analytics and opened panels leave
// behind. The base fixture supplies the readers for trace, time and reward rows; one derived
// fixture prepares a finished battle for the settlement, the other a stored dungeon period for the
// gun factory. Payments, messages and button callbacks are checked straight after the call that
// causes them, whereas clips, delays and the removal of a panel need steps before they show.
constexpr int32_t kLevel = 2004;
constexpr int32_t kCell = 2;

// Base of the three groups of tests here: a portrait screen on the way in, the dungeon flag off on
// the way out.
class DungonBattleTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        km::Screen::SetResolution(1080, 1920);
    }
    // IsDungon sits on the shared manager instance, and both entering a battle and the settlement
    // fixture turn it on, so it is cleared before the base fixture is taken down.
    void TearDown() override {
        DungonManager::Instance().IsDungon = false;
        BattleTest::TearDown();
    }
    static Player& P() { return Player::instance(); }
    static Qel::Data::PlayerProxy& Proxy() {
        return *QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    }
    // Counts the trace lines whose text after the first space begins with the prefix; the leading
    // word of a line is ignored. A line without a space is compared whole, because npos + 1 wraps
    // to 0.
    int CountLines(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.substr(l.find(' ') + 1).starts_with(prefix)) ++n;
        return n;
    }
    std::string FirstLine(const std::string& prefix) const {
        for (const std::string& l : Trace())
            if (l.substr(l.find(' ') + 1).starts_with(prefix)) return l.substr(l.find(' ') + 1);
        return "";
    }
    // Turns seconds into frames at 60 steps a second, rounded to the nearest: 0.25 s gives 15
    // steps, 2.1 s gives 126.
    static void Seconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }
    // The shown copies of a reward row template: (picture, count text) of each.
    struct Row {
        km::SpriteRef picture;
        std::string count;
    };
    // Reads the rows beside the template under the same parent, leaving out the template itself
    // and inactive siblings. The holder is the child index of the object that carries the picture
    // (child 0) and the count (child 1): the entry panel has it at 1, the settlement panel at 0. A
    // change to either prefab's child order breaks this reader.
    static std::vector<Row> Rows(km::GameObject* rowTemplate, int holder) {
        std::vector<Row> rows;
        km::Transform* parent = rowTemplate->GetTransform().GetParent();
        for (int i = 0; i < parent->GetChildCount(); ++i) {
            km::GameObject* row = parent->GetChild(i)->GetGameObject();
            if (row == rowTemplate || !row->IsActiveSelf()) continue;
            km::Transform* h = row->GetTransform().GetChild(holder);
            rows.push_back({h->GetChild(0)->GetGameObject()->GetComponent<km::Image>()->GetSprite(),
                            h->GetChild(1)->GetGameObject()->GetComponent<km::Text>()->GetText()});
        }
        return rows;
    }
};

// ---- The entry panel ----

TEST_F(DungonBattleTest, TheEntryPanelShowsTheLevelAndEntersItsBattleOnceAsAReplay) {
    km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonLeveLEnter");
    ASSERT_NE(obj, nullptr);
    DungonLevelEnterPanel* panel = obj->GetComponent<DungonLevelEnterPanel>();
    ASSERT_NE(panel, nullptr);
    panel->OnInit(kLevel, kCell);
    Step();
    EXPECT_EQ(panel->textTargetScore.Get()->GetText(), "30");
    EXPECT_EQ(panel->weaponShow.Get()->GetSprite(), panel->weapon_shotgun);
    // One row for each of the four rewards of the level, in the order of the reward texts; the
    // template they are copied from stays hidden.
    const std::vector<Row> rows = Rows(panel->goRewardItem.Get(), 1);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(panel->goRewardItem.Get()->IsActiveSelf());
    // The gold picture has to appear on exactly one row, the one for 5:0:300. The last row comes
    // from 0:3:1, so it shows the talent picture with the count 1.
    int gold = 0;
    for (const Row& r : rows)
        if (r.picture == panel->goldIcon) {
            ++gold;
            EXPECT_EQ(r.count, "300");
        }
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(rows[3].picture, panel->talentIcon);
    EXPECT_EQ(rows[3].count, "1");

    ClearTrace();
    // The second press is accepted by the button as well, so it is the panel that has to hold back
    // a second load: the trace must contain one battle load and not two.
    ASSERT_TRUE(panel->btnEnter.Get()->Press());
    Step();
    ASSERT_TRUE(panel->btnEnter.Get()->Press());
    Step();
    EXPECT_EQ(Lines("battle load"), std::vector<std::string>{"battle load 2004 0 True"});
    EXPECT_TRUE(DungonManager::Instance().IsDungon);
    // The chosen level and cell travel to the battle through the proxy's parameters, from which
    // the settlement later takes its cell.
    EXPECT_EQ(Proxy().param().choosenFieldID, kLevel);
    EXPECT_EQ(Proxy().param().cellIndex, kCell);
    Qel::Sound::SoundEngine* sound = Qel::Sound::SoundEngine::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->newVolume[0], 0.0f);
    EXPECT_EQ(sound->transitionTime[0], 1.0f);
    EXPECT_NE(km::GameObject::Find("DungonLeveLEnter(Clone)"), nullptr) << "it stays until the scene changes";
    // Runs the load that the press started to its end within this test, giving up after 600 steps.
    ASSERT_TRUE(StepUntilLoaded(600));
}

TEST_F(DungonBattleTest, WithoutALevelRowEnterIsOffAndCloseTakesThePanelAwayAfterItsClip) {
    km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonLeveLEnter");
    ASSERT_NE(obj, nullptr);
    DungonLevelEnterPanel* panel = obj->GetComponent<DungonLevelEnterPanel>();
    // No level has this id, so the panel has neither rewards to list nor a battle to enter.
    panel->OnInit(987654, kCell);
    Step();
    EXPECT_FALSE(panel->btnEnter.Get()->IsInteractable());
    EXPECT_TRUE(Rows(panel->goRewardItem.Get(), 1).empty());
    ClearTrace();
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses to load and leaves the dungeon flag alone.
    panel->OnClickEnter();
    EXPECT_TRUE(Lines("battle load").empty());
    EXPECT_FALSE(DungonManager::Instance().IsDungon);

    // The closing clip lasts 0.3 s. After 0.2 s the panel must still exist, and after 0.4 s it
    // must be gone.
    EXPECT_FLOAT_EQ(panel->aniLength, 0.3f);
    ASSERT_TRUE(panel->btnClose.Get()->Press());
    Seconds(0.2);
    EXPECT_NE(km::GameObject::Find("DungonLeveLEnter(Clone)"), nullptr);
    Seconds(0.2);
    EXPECT_EQ(km::GameObject::Find("DungonLeveLEnter(Clone)"), nullptr);
}

// ---- Reward texts ----

TEST_F(DungonBattleTest, RewardTextsThatDoNotReadAreSkippedWithOneLineEach) {
    // The fields read as id:type:count, so 62:2:2 is weapon 62, type 2 (weapon fragments), two
    // pieces.
    const auto good = DungonRewardText::Read("62:2:2");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->id, 62);
    EXPECT_EQ(good->type, Global::DungonRewardType::WeaponFragment);
    EXPECT_EQ(good->count, 2);
    // The bad texts include an id that is no number, a type outside the known ones, too few and
    // too many fields, and a count with a trailing letter. Each must be refused as a whole and
    // logged once, with the text in quotes so that the faulty table entry can be found.
    for (const char* text : {"x:0:5", "5:9:5", "5:0", "5:0:300:1", "5:0:3x", ""}) {
        ClearLog();
        EXPECT_FALSE(DungonRewardText::Read(text).has_value()) << text;
        ASSERT_EQ(LogLines().size(), 1u) << text;
        EXPECT_EQ(CountLog(std::string("\"") + text + "\""), 1) << text;
    }
}

// ---- The settlement ----

class DungonSettleTest : public DungonBattleTest {
protected:
    // Puts the proxy in the state a battle leaves behind. The PlayerInfo made in Open names the
    // level but no cell, so the cell that a win stores has to come from these parameters.
    void SetUp() override {
        DungonBattleTest::SetUp();
        Proxy().create(1, 100, 100, 100, kLevel, Hand::LeftHand, GameMode::Play, GameType::TargetPractice,
                       kCell);
        DungonManager::Instance().IsDungon = true;
    }
    // Settles a battle on a new panel and returns it, or null if the prefab cannot be made. The
    // outcome is the win argument; the score is only passed along for display. The shots fired go
    // in as curArrow and come back as bulletCostCount in the result event. The callback holds this
    // fixture, so the panel must not call it after the test has ended.
    DungonSettlePanel* Open(bool win, int32_t score = 40, int32_t shots = 3) {
        km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonSettlePanel");
        if (!obj) return nullptr;
        auto player = std::make_shared<PlayerInfo>();
        player->choosenFieldID = kLevel;
        player->curScore = score;
        player->curArrow = shots;
        DungonSettlePanel* panel = obj->GetComponent<DungonSettlePanel>();
        panel->OnDungonSettle(player, win, [this] { ++continued; });
        return panel;
    }
    // How often the panel has asked to go on; the tests want exactly one call per settlement.
    int continued = 0;
};

TEST_F(DungonSettleTest, AWinPaysAndStoresTheWonCellInOneWrite) {
    // The balances are read before Open, since OnDungonSettle pays at once and a later reading
    // would already contain the rewards.
    const int32_t dollars = P().dollars();
    const int32_t talent = P().GetTalentPoint();
    const int32_t fragments = P().GetFragmentCounts(62);
    const auto state62 = P().weapons().Get(62, pb::WeaponState::Inactive);
    const int64_t writes = P().WriteCount();
    ClearTrace();
    DungonSettlePanel* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    // No step has run since the settlement, so gold, talent point, fragments and the won cell all
    // have to be in the record by now, and together they may cost one write only.
    EXPECT_EQ(P().WriteCount(), writes + 1);
    EXPECT_EQ(P().dollars(), dollars + 300);
    EXPECT_EQ(P().GetTalentPoint(), talent + 1);
    EXPECT_EQ(P().GetFragmentCounts(62), fragments + 2);
    EXPECT_EQ(P().weapons().Get(62, pb::WeaponState::Inactive), state62) << "fragments own nothing";
    // The reward 2:1:2 gives fragments of equipment 2; the test asks only that some have arrived.
    EXPECT_GT(P().GetEquipmentFragments(2), 0);
    EXPECT_EQ(P().GetLastDungonLevelCellInfoID(), kCell);
    EXPECT_EQ(FirstLine("analytics EVT_RESULT_DUNGEON_LEVEL"),
              "analytics EVT_RESULT_DUNGEON_LEVEL levelID=2004 result=DUNGON_WIN bulletCostCount=3");
    EXPECT_TRUE(panel->transWin.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(panel->tranFail.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(panel->score.Get()->GetText(), "40");
    const std::vector<Row> rows = Rows(panel->goRewardItem.Get(), 0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].picture, panel->goldIcon);
    EXPECT_EQ(rows[0].count, "300");
    // Three seconds carry the panel past its own continuation at 2 s, which must not pay a second
    // time.
    Seconds(3.0);
    EXPECT_EQ(P().dollars(), dollars + 300) << "paid once";
}

// Plays the same win twice, once ended by the button at 0.5 s and once left to itself. The checks
// fall at 1.9 s and 2.1 s, on either side of the automatic continuation.
TEST_F(DungonSettleTest, AWinContinuesOnceWhicheverComesFirst) {
    // The clip "DungonSettleAni" lasts 1 s: the panel continues by itself 2 s in.
    for (bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst ? "the button" : "the clip and 1 s");
        // Both passes share one fixture, so the counter starts again for each panel.
        continued = 0;
        DungonSettlePanel* panel = Open(true);
        ASSERT_NE(panel, nullptr);
        Seconds(0.5);
        if (buttonFirst) {
            ASSERT_TRUE(panel->mButton.Get()->Press());
            EXPECT_EQ(continued, 1);
            EXPECT_FALSE(panel->mButton.Get()->IsInteractable()) << "off after use";
        }
        Seconds(1.4);
        EXPECT_EQ(continued, buttonFirst ? 1 : 0);
        Seconds(0.2);
        EXPECT_EQ(continued, 1);
        // Invoke fires the click event directly, whether or not the button is interactable. The
        // panel itself therefore has to remember that it has already continued.
        panel->mButton.Get()->OnClick().Invoke();
        Seconds(2.0);
        EXPECT_EQ(continued, 1);
        // The step lets the destruction take effect, so that the first panel is out of the scene
        // before the next pass opens its own.
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

// With an advert ready, the automatic continuation at 2 s shows it first and hands over to the
// close event. The button then comes back, but by that time the one continuation is spent.
TEST_F(DungonSettleTest, WithALoadedInterstitialAWinContinuesOnceAfterItsClose) {
    km::Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, 3);
    AdManager::SetInterstitialAdState(AdManager::AdState::Loaded);
    // The number of shows is a running total, so the test compares it with its value before the
    // panel opened.
    const int shows = AdManager::InterstitialShows();
    DungonSettlePanel* panel = Open(true);
    ASSERT_NE(panel, nullptr);
    Seconds(2.1);
    EXPECT_EQ(AdManager::InterstitialShows(), shows + 1);
    EXPECT_EQ(continued, 0) << "the advert is showing";
    ClearTrace();
    // Closing the advert continues at once, without a step, and the trace cleared just before
    // shows that the advert event belongs to the close.
    EXPECT_TRUE(AdManager::CloseInterstitialAd());
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(panel->mButton.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(CountLines("analytics EVT_INT_AD"), 1);
    Seconds(2.1);
    EXPECT_TRUE(panel->mButton.Get()->GetGameObject()->IsActiveSelf()) << "shown again 2 s after the show";
    ASSERT_TRUE(panel->mButton.Get()->Press());
    EXPECT_EQ(continued, 1);
}

// A loss never goes on by itself: it reports, shows its own part after a short delay and waits for
// the quit button.
TEST_F(DungonSettleTest, ALossReportsTheBulletsLeftPaysNothingAndWaitsForItsButton) {
    {
        // SetDungonBullet stores bullets used, and each gun has 10. The rifles 81 and 82 therefore
        // have 6 and 0 left, which makes the 6 of the event, and the shotgun 61 has its full 10.
        // Gun 41 is also unused, so counting it would raise the 6 to 16.
        Player::WriteScope batch(P());
        P().GetDungonBullets().Clear();
        P().SetDungonBullet(81, 4);
        P().SetDungonBullet(82, 10);
        P().SetDungonBullet(61, 0);
        P().SetDungonBullet(41, 0);  // a sniper: not counted
        P().SetDungonRound(3);
    }
    const int32_t dollars = P().dollars();
    ClearTrace();
    DungonSettlePanel* panel = Open(false, 10, 5);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(FirstLine("analytics EVT_FAIL_DUNGEON_LEVEL"),
              "analytics EVT_FAIL_DUNGEON_LEVEL periodNum=3 infoID=2 levelID=2004 sinperLeftBulletCount=6 "
              "shootgunLeftBulletCount=10");
    EXPECT_EQ(FirstLine("analytics EVT_RESULT_DUNGEON_LEVEL"),
              "analytics EVT_RESULT_DUNGEON_LEVEL levelID=2004 result=DUNGON_FAIL bulletCostCount=5");
    EXPECT_EQ(P().dollars(), dollars);
    // A loss stores no won cell; the same field holds cell 2 after a win.
    EXPECT_EQ(P().GetLastDungonLevelCellInfoID(), 0);
    // The fail part is still hidden directly after the settlement and must be up within 0.25 s.
    EXPECT_FALSE(panel->tranFail.Get()->GetGameObject()->IsActiveSelf());
    Seconds(0.25);
    EXPECT_TRUE(panel->tranFail.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(panel->transWin.Get()->GetGameObject()->IsActiveSelf());
    Seconds(5.0);
    EXPECT_EQ(continued, 0);
    // Both presses are accepted by the button, yet the callback may run only once.
    ASSERT_TRUE(panel->btnFailQuit.Get()->Press());
    ASSERT_TRUE(panel->btnFailQuit.Get()->Press());
    EXPECT_EQ(continued, 1);
}

// ---- The gun factory ----

class DungonGunFactoryTest : public DungonBattleTest {
protected:
    // Stores a complete dungeon period, so that opening the map goes on from it instead of
    // starting a new round, and fixes the clock and the random draws that the dungeon reads.
    void SetUp() override {
        DungonBattleTest::SetUp();
        // The clock starts at a fixed moment and moves on with the engine's time, so steps still
        // make time pass for the map.
        corvane::UtilitySources::SetWallClock([] { return 1800000000.5 + km::Time::RealTime(); });
        corvane::UtilitySources::SetIntDraw([](int32_t min, int32_t) { return min; });
        // Gathers the changes below into one write of the record when the scope ends.
        Player::WriteScope batch(P());
        auto weapons = P().weapons();
        weapons.Clear();
        for (int32_t id : {81, 61})
            weapons.Set(id, pb::WeaponState::Own);
        // Weapons not owned yet: the gun factory stays one (with everything owned it offers bullets).
        for (int32_t id : {82, 83, 62})
            weapons.Set(id, pb::WeaponState::InStock);
        P().GetDungonBullets().Clear();
        // A running period on map 1, standing on the shotgun cell 2 next to the gun factory 4.
        P().SetDungonRound(1);
        P().SetDungonMapID(1);
        // The period began 100 s before the fixed clock.
        P().SetDungonRefreshTime(1800000000 - 100);
        P().SetDungonStandInfoID(kCell);
        P().SetDungonPassedCells(1);
        P().SetGunFactoryContents(4, "82:83:62");
    }
    // Opens the map and gives it one step before its controller is used; null if the prefab cannot
    // be made.
    DungonController* OpenMap() {
        km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonCanvas");
        if (!obj) return nullptr;
        Step();
        return obj->GetComponent<DungonController>();
    }
    // Opens the factory the way a player does, through the button on cell 4, and returns null if
    // the cell has no view, its button refuses or no panel appears. The panel is looked up by its
    // clone name, so an earlier one has to be gone before this is called again.
    DungonWeaponPanel* OpenFactory(DungonController* map) {
        if (!map->CellView(4) || !map->CellView(4)->openBtn.Get()->Press()) return nullptr;
        Step();
        km::GameObject* obj = km::GameObject::Find("DungonWeaponPanel(Clone)");
        return obj ? obj->GetComponent<DungonWeaponPanel>() : nullptr;
    }
    // The weapon ids of the panel in the order of its items, left to right.
    static std::vector<int32_t> Offer(const DungonWeaponPanel* panel) {
        std::vector<int32_t> ids;
        for (const auto& h : panel->rewardItems)
            ids.push_back(h.Get()->weaponID);
        return ids;
    }
    static km::RectTransform* RectOf(const km::Handle<DungonWeaponItem>& h) {
        return h.Get()->GetGameObject()->GetComponent<km::RectTransform>();
    }
};

// Nothing is chosen when the panel opens, so the take button is dimmed and refuses a press. A
// choice enlarges one item, and its neighbours make room for it.
TEST_F(DungonGunFactoryTest, ChoosingAnItemEnlargesItAndMovesItsNeighboursApart) {
    DungonController* map = OpenMap();
    ASSERT_NE(map, nullptr);
    DungonWeaponPanel* panel = OpenFactory(map);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Offer(panel), (std::vector<int32_t>{82, 83, 62}));
    EXPECT_EQ(panel->rewardItems[1].Get()->GetGameObject()->GetName(), "83");
    km::Button* take = panel->btnGet.Get();
    EXPECT_FALSE(take->IsInteractable());
    EXPECT_FLOAT_EQ(take->GetGameObject()->GetComponent<km::CanvasGroup>()->alpha, 0.6f);
    EXPECT_FALSE(take->Press());
    EXPECT_EQ(P().GetDungonStandInfoID(), kCell) << "nothing taken without a choice";
    // Three slots centred on the first row: x -130, 0, 130.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(RectOf(panel->rewardItems[k])->GetAnchoredPosition().x, -130.0f + 130.0f * k) << k;
    EXPECT_FLOAT_EQ(panel->goItemWidth, 136.0f);

    ASSERT_TRUE(panel->rewardItems[1].Get()->btn.Get()->Press());
    EXPECT_TRUE(take->IsInteractable());
    EXPECT_FLOAT_EQ(take->GetGameObject()->GetComponent<km::CanvasGroup>()->alpha, 1.0f);
    EXPECT_EQ(panel->curSelectItem.Get(), panel->rewardItems[1].Get());
    // The chosen item grows by a fifth, which for a width of 136 adds 27.2, or 13.6 on each side.
    // Moving each neighbour outwards by a tenth of the width, 13.6, keeps the gaps as they were:
    // the outer items land at -143.6 and 143.6.
    const float shift = 136.0f * 0.1f;
    const float xs[] = {-130.0f - shift, 0.0f, 130.0f + shift};
    const float scales[] = {1.0f, 1.2f, 1.0f};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(RectOf(panel->rewardItems[k])->GetAnchoredPosition().x, xs[k]) << k;
        EXPECT_FLOAT_EQ(RectOf(panel->rewardItems[k])->GetTransform().GetLocalScale().x, scales[k]) << k;
        DungonWeaponItem* item = panel->rewardItems[k].Get();
        EXPECT_EQ(item->ok.Get()->IsActiveSelf(), k == 1) << k;
        EXPECT_EQ(item->selectBg.Get()->IsActiveSelf(), k == 1) << k;
        EXPECT_EQ(item->normalBg.Get()->IsActiveSelf(), k != 1) << k;
    }
    // Choosing the first one afterwards moves everything from the slots again.
    panel->OnSelectWeapon(panel->rewardItems[0].Get());
    // The middle item goes from its slot at 0 to 13.6 and back to its normal size. Had the shifts
    // been added to the earlier layout, the first item would not be at -130 now.
    EXPECT_FLOAT_EQ(RectOf(panel->rewardItems[1])->GetAnchoredPosition().x, shift);
    EXPECT_FLOAT_EQ(RectOf(panel->rewardItems[1])->GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(RectOf(panel->rewardItems[0])->GetAnchoredPosition().x, -130.0f);
}

// Follows the effects in their order: the press changes the record, sends the move and opens the
// tip; the next step removes the panel; the end of the tip brings the gun into the map's strip.
TEST_F(DungonGunFactoryTest, TakeLendsTheGunFinishesTheCellAndTheStripGainsIt) {
    DungonController* map = OpenMap();
    ASSERT_NE(map, nullptr);
    DungonWeaponPanel* panel = OpenFactory(map);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->rewardItems.size(), 3u);
    std::vector<std::pair<int32_t, int32_t>> moves;
    std::vector<int32_t> added;
    km::ListenerHandle l1 = km::Messenger::AddListener<int32_t, int32_t>(
        DungonManager::REFRESH_DUNGON_CELL, [&](int32_t to, int32_t from) { moves.emplace_back(to, from); });
    km::ListenerHandle l2 = km::Messenger::AddListener<int32_t>(DungonManager::ADD_DUNGON_OWN_GUN,
                                                                [&](int32_t id) { added.push_back(id); });
    ASSERT_TRUE(panel->rewardItems[1].Get()->btn.Get()->Press());
    ClearTrace();
    ASSERT_TRUE(panel->btnGet.Get()->Press());
    // The move is sent once, target first and origin second: to cell 4 from cell 2.
    EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{4, kCell}}));
    EXPECT_EQ(P().GetDungonStandInfoID(), 4);
    // A gun without an entry reads as 0 used too, so the search through the entries is what proves
    // that 83 was really added.
    EXPECT_EQ(P().GetDungonBullet(83), 0);
    const auto& guns = P().Info().dungonbullets();
    EXPECT_TRUE(std::any_of(guns.begin(), guns.end(), [](const auto& e) { return e.key() == 83; }));
    EXPECT_NE(P().weapons().Get(83, pb::WeaponState::Inactive), pb::WeaponState::Own) << "lent, not given";
    EXPECT_EQ(CountLines("ui open UIGetTips(Clone)"), 1);
    EXPECT_TRUE(added.empty()) << "the gun joins the strip when the tip ends";
    Step();
    EXPECT_EQ(km::GameObject::Find("DungonWeaponPanel(Clone)"), nullptr);
    // The tip ends on its own, so the test steps until the gun is announced, for 600 steps or 10 s
    // at most.
    for (int i = 0; i < 600 && added.empty(); ++i)
        Step();
    EXPECT_EQ(added, std::vector<int32_t>{83});
    ASSERT_FALSE(map->ownGuns.empty());
    // The new gun is the last in the controller's list but the first child in the strip, so list
    // order and display order differ.
    EXPECT_EQ(map->ownGuns.back().Get()->mWeaponID, 83);
    EXPECT_EQ(map->gunParent.Get()->GetTransform().GetChild(0)->GetGameObject()->GetName(), "83");
    // The listeners write into this test's local vectors and so may not outlive them.
    km::Messenger::RemoveListener(l1);
    km::Messenger::RemoveListener(l2);
}

// Closing leaves the stored offer untouched. Ownership is tested when the panel is opened again,
// so 83, bought in between, drops out and 82 and 62 remain in their order.
TEST_F(DungonGunFactoryTest, CloseKeepsTheOfferAndReopeningDropsWeaponsBoughtMeanwhile) {
    DungonController* map = OpenMap();
    ASSERT_NE(map, nullptr);
    DungonWeaponPanel* panel = OpenFactory(map);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->btnClose.Get()->Press());
    Step();
    EXPECT_EQ(km::GameObject::Find("DungonWeaponPanel(Clone)"), nullptr);
    EXPECT_EQ(P().GetGunFactoryContents(4), "82:83:62");
    P().weapons().Set(83, pb::WeaponState::Own);
    panel = OpenFactory(map);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Offer(panel), (std::vector<int32_t>{82, 62}));
}

TEST_F(DungonGunFactoryTest, AnEmptyOfferCanOnlyBeClosed) {
    P().SetGunFactoryContents(4, "");
    // A roll takes only common weapons, so with the flag off in every row no candidate is left for
    // a new offer. This has to happen before the map opens.
    for (corvane::WeaponDefine& row : Tables().Weapon)
        row.isCommon = 0;
    DungonController* map = OpenMap();
    ASSERT_NE(map, nullptr);
    DungonWeaponPanel* panel = OpenFactory(map);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->rewardItems.empty());
    EXPECT_FALSE(panel->btnGet.Get()->IsInteractable());
    EXPECT_FALSE(panel->btnGet.Get()->Press());
    ASSERT_TRUE(panel->btnClose.Get()->Press());
    Step();
    EXPECT_EQ(km::GameObject::Find("DungonWeaponPanel(Clone)"), nullptr);
    EXPECT_EQ(P().GetDungonStandInfoID(), kCell);
    // Closing does not count as visiting: the player still stands on cell 2, and cell 4 can be
    // chosen again.
    EXPECT_EQ(DungonManager::Instance().GetDungonDict().at(4).state, DungonCellState::Select);
}

}  // namespace
}  // namespace battletest
