// The treasure boxes: stars and crowns from the medals, the panel of the menu root (its unlock,
// the three boxes' states and bars, the prize tip), and the opening screen's outcomes: a weapon
// completed by a box, a mate piece credited on close, and a prize without a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/Core.h"
#include "frame/res/UnPackTemplates.h"
#include "menu/GameView.h"
#include "rewards/RewardWeaponPanel.h"
#include "services/ads/ContrastTest.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/UIManager.h"
#include "weapons/treasure/TreaseureManager.h"
#include "weapons/treasure/TreasureAwardController.h"
#include "weapons/treasure/TreasureBoxCtrl.h"
#include "weapons/treasure/TreasureController.h"

namespace weapontest {
namespace {

using State = TreasureBoxCtrl::ObtainState;

class TreasureBoxTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        ContrastTest::SetMetas({7});
        corvane::TableData& t = Tables();
        t.TreasureBox.clear();
        // A weapon prize of stars 10 / 20 / 30 and a mate piece prize of crowns behind it.
        AddRow(1, 0, {10, 20, 30}, 0, {5, 10, 15}, kWeapon, 1, 0);
        AddRow(2, 1, {1, 2, 3}, 0, {5, 5, 5}, kPiece, 2, 1);
    }
    static constexpr int kWeapon = 84;
    static constexpr int kPiece = 2;
    void AddRow(int id, int type, std::array<int, 3> counts, int old, std::array<int, 3> fragments, int gun,
                int order, int drop) {
        corvane::TreasureBoxDefine& r = Tables().TreasureBox.emplace_back();
        r.id = id;
        r.exchangeType = type;
        r.exchangeCount1 = counts[0];
        r.exchangeCount2 = counts[1];
        r.exchangeCount3 = counts[2];
        r.oldexchanageCount = old;
        r.fragmentCount1 = fragments[0];
        r.fragmentCount2 = fragments[1];
        r.fragmentCount3 = fragments[2];
        r.gunID = gun;
        r.orderIndex = order;
        r.treasureDropType = drop;
    }
    static corvane::TableData& Tables() { return *DataManager::Instance().csvData; }
    static corvane::Player& P() { return corvane::Player::instance(); }
    static Qel::Data::PlayerProxy& Proxy() {
        return *QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    }
    // A won level with its medal, as a battle leaves it.
    static void Medal(int level, ShootPhase phase) {
        Proxy().create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        won.phase = phase;
        Proxy().shootParam(won);
        Proxy().changeParam(GameType::TargetPractice);
    }
    // The menu root, after its first frame; its treasure panel.
    TreasureController* Panel() {
        km::GameObject* root = UnPackTemplates::Instantiate("UnPack/GameRootNew");
        Step();
        return root ? root->GetComponentInChildren<TreasureController>(true) : nullptr;
    }
    // The opening screen of box `box` of `gun`, with `fragments` in it.
    TreasureAwardController* OpenBox(int gun, int fragments, int box) {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/TreasureCanvas");
        TreasureAwardController* c = obj ? obj->GetComponent<TreasureAwardController>() : nullptr;
        if (c) c->OpenBox(gun, fragments, box);
        return c;
    }
    int CountLines(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.substr(l.find(' ') + 1).starts_with(prefix)) ++n;
        return n;
    }
};

TEST_F(TreasureBoxTest, MedalsGiveStarsAndCrowns) {
    Medal(1, ShootPhase::Copper);
    Medal(2, ShootPhase::Silver);
    Medal(3, ShootPhase::Gold);
    Medal(4, ShootPhase::Crown);
    TreaseureManager& m = TreaseureManager::Instance();
    m.Init();
    EXPECT_EQ(m.CurStarCount, 9);
    EXPECT_EQ(m.CurCrownCount, 1);
    ASSERT_NE(m.GetFirstTreasure(), nullptr);
    EXPECT_EQ(m.GetFirstTreasure()->gunID, kWeapon);
    // An owned weapon leaves the offer; the piece comes next, and leaves once full.
    P().SetWeaponOwn(kWeapon);
    m.Init();
    ASSERT_NE(m.GetFirstTreasure(), nullptr);
    EXPECT_EQ(m.GetFirstTreasure()->gunID, kPiece);
    P().AddEquipmentFragments(kPiece, 1000);
    m.Init();
    EXPECT_EQ(m.GetFirstTreasure(), nullptr);
}

TEST_F(TreasureBoxTest, ThePanelShowsTheBoxesOfThePrizeOnOffer) {
    // Below best level 10 the panel hides.
    Medal(9, ShootPhase::None);
    TreasureController* hidden = Panel();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->GetGameObject()->IsActiveSelf());
    // 15 stars: box 1 obtainable and full, box 2 half, box 3 empty.
    for (int level = 1; level <= 5; ++level)
        Medal(level, ShootPhase::Gold);
    Medal(10, ShootPhase::None);
    ASSERT_GE(Proxy().maxlevel(), 10);
    TreasureController* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(panel->allNumber.Get()->GetText(), "15/30");
    ASSERT_EQ(panel->boxArray.size(), 3u);
    EXPECT_FALSE(panel->boxArray[0].Get()->GetGameObject()->IsActiveSelf()) << "starts collapsed";
    EXPECT_TRUE(panel->redSign.Get()->IsActiveSelf());
    panel->OnClickOpenBtn();
    struct Want {
        State state;
        float fill;
    };
    const Want want[] = {{State::CanObtain, 1.0f}, {State::NoObtain, 0.5f}, {State::NoObtain, 0.0f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TreasureBoxCtrl* box = panel->boxArray[i].Get();
        EXPECT_TRUE(box->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(box->BoxObtainState(), want[i].state);
        EXPECT_TRUE(box->bar.Get()->GetGameObject()->IsActiveSelf());
        EXPECT_NEAR(std::clamp(box->bar.Get()->GetFillAmount(), 0.0f, 1.0f), want[i].fill, 1e-4);
    }
    // An unreachable box shows the prize tip with its fragments, for a weapon and for a piece.
    panel->boxArray[1].Get()->OnBtnClick();
    EXPECT_TRUE(panel->gunTips.Get()->IsActiveSelf());
    EXPECT_EQ(panel->fragmentNum.Get()->GetText(), "+10");
    EXPECT_NE(panel->gunIcon.Get()->GetSprite(), nullptr);
    P().SetWeaponOwn(kWeapon);
    TreasureController* piece = Panel();
    ASSERT_TRUE(piece->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(piece->allNumber.Get()->GetText(), "0/3") << "a crown prize counts crowns";
    piece->OnClickOpenBtn();
    piece->boxArray[0].Get()->OnBtnClick();
    EXPECT_TRUE(piece->gunTips.Get()->IsActiveSelf());
    EXPECT_EQ(piece->fragmentNum.Get()->GetText(), "+5");
    EXPECT_NE(piece->gunIcon.Get()->GetSprite(), nullptr);
    // No open prize: the panel hides itself.
    P().AddEquipmentFragments(kPiece, 1000);
    EXPECT_FALSE(Panel()->GetGameObject()->IsActiveSelf());
}

TEST_F(TreasureBoxTest, ABoxCompletingAWeaponOwnsItAndKeepsTheSurplus) {
    const int max = Tables().GetWeaponByid(kWeapon)->maxFragmentCount;
    P().SetFragmentCounts(kWeapon, max - 4);
    TreasureAwardController* screen = OpenBox(kWeapon, 10, 2);
    ASSERT_NE(screen, nullptr);
    ClearTrace();
    Seconds(3);
    EXPECT_TRUE(P().IsWeaponOwn(kWeapon));
    EXPECT_EQ(P().GetFragmentCounts(kWeapon), 6) << "the surplus stays";
    EXPECT_EQ(P().GetTreasureState(kWeapon), 2);
    EXPECT_EQ(CountLines("ui open ModelShowPanel(Clone)"), 1);
    EXPECT_FALSE(screen->closeBtn.Get()->GetGameObject()->IsActiveSelf());
    TreaseureManager::Instance().Init();
    ASSERT_NE(TreaseureManager::Instance().GetFirstTreasure(), nullptr);
    EXPECT_EQ(TreaseureManager::Instance().GetFirstTreasure()->gunID, kPiece) << "the prize is gone";
}

TEST_F(TreasureBoxTest, AMatePieceIsCreditedOnCloseAndAPrizeWithoutARowStillCloses) {
    // The other piece of the mate full, this one 5 short: box 1 completes the mate on close.
    const int32_t mateOther = 1;
    P().AddEquipmentFragments(mateOther, 1000);
    const int max = Tables().GetMateEquipmentByID(kPiece)->maxFragmentCount;
    P().AddEquipmentFragments(kPiece, max - 5);
    P().ReleaseTempFragments(kPiece);
    TreasureAwardController* screen = OpenBox(kPiece, 5, 1);
    Seconds(3);
    EXPECT_EQ(P().GetEquipmentFragments(kPiece), max - 5) << "nothing before the close";
    EXPECT_EQ(P().GetTreasureState(kPiece), 0);
    ASSERT_TRUE(screen->closeBtn.Get()->GetGameObject()->IsActiveSelf());
    ClearTrace();
    screen->OnCloseBtnClick();
    Step();
    EXPECT_EQ(P().GetEquipmentFragments(kPiece), max);
    EXPECT_EQ(P().GetTempEquipmentFragments(kPiece), 5);
    EXPECT_EQ(P().GetTreasureState(kPiece), 1);
    EXPECT_EQ(CountLines("analytics EVT_MATE_UNLOCK"), 1);
    EXPECT_EQ(CountLines("ui open GameRootNew(Clone)"), 1);
    EXPECT_EQ(CountLines("notify ready"), 1);

    // A prize id without a row: one error line, the close button still comes; it credits
    // nothing and rebuilds the menu root.
    ClearTrace();
    ClearLog();
    TreasureAwardController* lost = OpenBox(4242, 5, 1);
    EXPECT_EQ(CountLog("Exit erro data:TreasureAwardController:OpenBox4242"), 1);
    Seconds(3);
    ASSERT_TRUE(lost->closeBtn.Get()->GetGameObject()->IsActiveSelf());
    lost->OnCloseBtnClick();
    Step();
    EXPECT_EQ(P().GetTreasureState(4242), 0);
    EXPECT_EQ(P().GetFragmentCounts(4242), 0);
    EXPECT_EQ(CountLines("ui open GameRootNew(Clone)"), 1);
}

}  // namespace
}  // namespace weapontest
