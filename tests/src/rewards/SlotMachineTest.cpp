// The slot machine from its shipped templates: the cell rule with scripted draws, the key draw
// by keys, the spin's stepping and phases, the reward popup's crediting and looks, the ad draw,
// and the steps that must do nothing once their screen is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/util/UtilitySources.h"
#include "rewards/RewardCells.h"
#include "rewards/SlotMachineItem.h"
#include "rewards/SlotMachineReward.h"
#include "rewards/SlotMachineView.h"
#include "rewards/box/RewardBoxItem.h"
#include "services/ads/AdManager.h"
#include "services/ads/ContrastTest.h"
#include "src/rewards/RewardDrawFixture.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/tips/PurchaseTip.h"

namespace weapontest {
namespace {

using corvane::UtilitySources;
using Type = RewardItemType;

class SlotMachineTest : public RewardDrawTest {
protected:
    // Float draws come from `floats` in order (then 0); integer draws take `intPick` of the range
    // (0: the lowest, 1: the highest) and record their upper bounds.
    void Script(std::vector<float> floats, int intPick = 0) {
        auto queue = std::make_shared<std::deque<float>>(floats.begin(), floats.end());
        UtilitySources::SetFloatDraw([queue](float, float) {
            if (queue->empty()) return 0.0f;
            const float v = queue->front();
            queue->pop_front();
            return v;
        });
        UtilitySources::SetIntDraw([this, intPick](int32_t lo, int32_t hi) {
            bounds.push_back(hi);
            return intPick ? hi - 1 : lo;
        });
    }
    // A bare view for the cell rule (never stepped).
    SlotMachineView* Bare(int32_t cells) {
        SlotMachineView* v = km::GameObject::Create("Machine")->AddComponent<SlotMachineView>();
        v->MaxCount = cells;
        return v;
    }
    // The machine from its template with `keys`, opened (its first frame run).
    SlotMachineView* Open(int32_t keys) {
        corvane::Player::instance().SetKeys(keys);
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::SlotMachine));
        view = obj ? obj->GetComponent<SlotMachineView>() : nullptr;
        if (!view) return nullptr;
        handle = view->GetHandleAs<SlotMachineView>();
        Step(1);
        return view;
    }
    static km::GameObject* Popup() { return km::GameObject::Find("SlotMachineReward(Clone)"); }
    // Steps until the popup shows (at most a minute).
    static bool StepUntilPopup() {
        for (int i = 0; i < 3600 && !Popup(); ++i)
            Step(1);
        return Popup() != nullptr;
    }
    static std::string TipText() {
        km::GameObject* tip = km::GameObject::Find("TipPurchase(Clone)");
        PurchaseTip* p = tip ? tip->GetComponent<PurchaseTip>() : nullptr;
        return p && p->tips.Get() ? p->tips.Get()->GetText() : "";
    }
    std::string KeyText() const { return view->KeyCountTxt.Get()->GetText(); }
    static bool Active(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    static bool Shown(const km::Handle<km::Button>& b) {
        return b.Get() && b.Get()->GetGameObject()->IsActiveSelf();
    }
    int CountLine(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    // The cells the highlight landed on (their completion look), in ring order.
    std::vector<int32_t> Landed() const {
        std::vector<int32_t> out;
        for (const km::Handle<SlotMachineItem>& h : view->Items)
            if (Active(h.Get()->CompleteImg)) out.push_back(h.Get()->Id);
        return out;
    }

    SlotMachineView* view = nullptr;
    km::Handle<SlotMachineView> handle;
    std::vector<int32_t> bounds;
};

// ---- the cell rule ----

// The pick's exclusive bound min(k, n) - 1: ranges 1 and 2 take the first candidate (the bound
// 1 has one outcome), range 8 among 5 draws from the first 4.
TEST_F(SlotMachineTest, ThePickNeverReachesTheLastCandidateOfItsRange) {
    struct Case {
        int32_t k, n, pick, index, bound;  // bound 0: no draw
    } cases[] = {{1, 5, 1, 0, 0}, {2, 5, 1, 0, 1}, {3, 5, 1, 1, 2}, {8, 5, 1, 3, 4},
                 {8, 5, 0, 0, 4}, {8, 1, 1, 0, 0}, {4, 0, 1, 0, 0}};
    for (const Case& c : cases) {
        bounds.clear();
        Script({}, c.pick);
        EXPECT_EQ(RewardCells::PickIndex(c.k, c.n), c.index) << c.k << " of " << c.n;
        EXPECT_EQ(bounds, c.bound ? std::vector<int32_t>{c.bound} : std::vector<int32_t>{})
            << c.k << " of " << c.n;
    }
}

// Dollar cells: the best level's coins (100 + 200 + 300) times the weighted factor, truncated;
// the id is 1000 + the slot.
TEST_F(SlotMachineTest, DollarCellsTakeTheWeightedFactorOfTheLevelCoins) {
    corvane::LevelDefine* level = Tables().GetLevelByID(1);
    level->coinsStar1 = 100;
    level->coinsStar2 = 200;
    level->coinsStar3 = 300;
    struct Case {
        float r;
        int32_t dollars;
    } cases[] = {{1, 600}, {20, 600}, {21, 900}, {50, 900}, {51, 1200}, {80, 1200}, {81, 1500}, {100, 1500}};
    for (const Case& c : cases) {
        SlotMachineView* v = Bare(6);
        // Five fragment slots without candidates, then the sixth slot: each dollar cell draws its
        // factor after its kind.
        Script({0, c.r, 0, c.r, 0, c.r, 0, c.r, 0, c.r, c.r});
        v->FillItems({}, {});
        ASSERT_EQ(v->ItemList.size(), 6u);
        for (int32_t s = 0; s < 6; ++s)
            EXPECT_EQ(v->ItemList[static_cast<size_t>(s)], Data(Type::Dollars, c.dollars, 1000 + s)) << c.r;
    }
}

// Which kind each slot deals, and how the remainders cut the counts, for the candidate lists.
TEST_F(SlotMachineTest, TheCellRuleDealsEachSlotByItsDrawAndTheRemainders) {
    corvane::LevelDefine* level = Tables().GetLevelByID(1);
    level->coinsStar1 = 100;  // dollar cells of 100 (factor 1 below)
    level->coinsStar2 = 0;
    level->coinsStar3 = 0;
    const auto D = [](int32_t slot) { return Data(Type::Dollars, 100, 1000 + slot); };
    const corvane::WeaponDefine w7 = WeaponRow(7, 5);
    const corvane::MateEquipmentDefine e3 = PieceRow(3, 5);
    const corvane::MateEquipmentDefine e4 = PieceRow(4, 9);
    std::vector<corvane::WeaponDefine> six;
    for (int32_t id = 1; id <= 6; ++id)
        six.push_back(WeaponRow(id, 20));
    std::vector<const corvane::WeaponDefine*> sixPtr;
    for (const auto& w : six)
        sixPtr.push_back(&w);

    struct Case {
        const char* name;
        bool mates;
        std::vector<const corvane::WeaponDefine*> weapons;
        std::vector<const corvane::MateEquipmentDefine*> equipment;
        std::vector<float> draws;  // kind draw r per fragment slot; dollar factors 1
        std::vector<RewardItemData> cells;
    } cases[] = {
        {"no candidates: dollars only",
         true,
         {},
         {},
         {0, 1, 0.7f, 1, 0, 1, 1, 1, 0, 1, 1, 1},
         {D(0), D(1), D(2), D(3), D(4), D(5)}},
        // 3 of 5, then 2 reach the remainder: the weapon leaves and later weapon draws fall back
        // to the mate piece, then to dollars.
        {"one weapon reaches its remainder",
         true,
         {&w7},
         {&e4},
         {0, 0, 0, 0, 0, 1},
         {Data(Type::WeaponFagments, 3, 7), Data(Type::WeaponFagments, 2, 7), Data(Type::MateFragments, 2, 4),
          Data(Type::MateFragments, 1, 4), Data(Type::MateFragments, 1, 4), D(5)}},
        // Earlier cells of the same piece count in its remainder: 3 + 2 of 5, never more.
        {"a mate piece's remainder",
         true,
         {},
         {&e3},
         {1, 1, 1, 1, 1, 1, 1, 1, 1},
         {Data(Type::MateFragments, 3, 3), Data(Type::MateFragments, 2, 3), D(2), D(3), D(4), D(5)}},
        // With the switch off: the first five slots take weapons with 5, 5, 4, 3, 3 fragments.
        {"switch off",
         false,
         sixPtr,
         {&e3},
         {1, 1, 1, 1, 1, 1},
         {Data(Type::WeaponFagments, 5, 1), Data(Type::WeaponFagments, 5, 1),
          Data(Type::WeaponFagments, 4, 1), Data(Type::WeaponFagments, 3, 1),
          Data(Type::WeaponFagments, 3, 1), D(5)}},
    };
    for (const Case& c : cases) {
        ContrastTest::SetMetas(c.mates ? std::vector<int>{ContrastTest::ADD_GAMEMATE} : std::vector<int>{});
        SlotMachineView* v = Bare(6);
        Script({}, 0);
        auto queue = std::make_shared<std::deque<float>>(c.draws.begin(), c.draws.end());
        UtilitySources::SetFloatDraw([queue](float lo, float hi) {
            if (lo >= 1.0f) return 1.0f;  // the dollar factor's draw in [1, 100]
            if (queue->empty()) return 0.0f;
            const float r = queue->front();
            queue->pop_front();
            return r;
        });
        v->FillItems(c.weapons, c.equipment);
        EXPECT_EQ(v->ItemList, c.cells) << c.name;
    }
}

// ---- opening and the key draw ----

// 2 keys: close at once, a press only tips. 3 and 6 keys: the draw spends 3 (to "x 0" from 3),
// lands on targets 0-2, and the button then offers the ad.
TEST_F(SlotMachineTest, KeysDecideWhetherTheKeyDrawRunsAndWhatItLeaves) {
    struct Case {
        int32_t keys;
        bool draws;
        int32_t left;
    } cases[] = {{2, false, 2}, {3, true, 0}, {6, true, 3}};
    for (const Case& c : cases) {
        ASSERT_NE(Open(c.keys), nullptr);
        EXPECT_EQ(Shown(view->BtnClose), !c.draws) << c.keys;
        ASSERT_TRUE(view->BtnDraw.Get()->Press());
        if (!c.draws) {
            EXPECT_EQ(TipText(), "IN THE DRAWINGS");
            Seconds(3);
            EXPECT_EQ(view->LtyStatus, LotteryStatus::None);
        } else {
            EXPECT_FALSE(view->DrawBtnEnabled);
            Seconds(1.0);
            EXPECT_EQ(corvane::Player::instance().Keys(), c.keys) << "spent 1.1 s after the press";
            Seconds(0.2);
            EXPECT_EQ(corvane::Player::instance().Keys(), c.left);
            EXPECT_EQ(KeyText(), "x " + std::to_string(c.left));
            EXPECT_EQ(view->LtyStatus, LotteryStatus::Accelerate);
            ASSERT_TRUE(StepUntilPopup()) << c.keys;
            std::vector<int32_t> targets(view->ResList.begin(), view->ResList.begin() + 3);
            std::sort(targets.begin(), targets.end());
            EXPECT_EQ(Landed(), targets);
            EXPECT_TRUE(view->DrawBtnEnabled);
            EXPECT_EQ(view->BtnStatus, LotteryType::Ad) << "one key draw per opening";
            EXPECT_TRUE(Active(view->BtnStateDrawAgainEN));
            EXPECT_FALSE(Active(view->BtnStateDrawEN));
            EXPECT_TRUE(Shown(view->BtnClose));
        }
        view->OnClose();
        if (km::GameObject* p = Popup()) km::GameObject::Destroy(p);
        Step(1);
        EXPECT_EQ(handle.Get(), nullptr);
    }
}

// Six distinct targets fixed at opening; cell i shows ItemList[i] and carries Id i.
TEST_F(SlotMachineTest, TheOpeningFixesSixDistinctTargetsAndNumbersTheCells) {
    ASSERT_NE(Open(3), nullptr);
    ASSERT_EQ(view->MaxCount, 12);
    ASSERT_EQ(view->ResList.size(), 6u);
    std::vector<int32_t> sorted = view->ResList;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (size_t i = 0; i < view->Items.size(); ++i) {
        EXPECT_EQ(view->Items[i].Get()->Id, static_cast<int32_t>(i));
        EXPECT_EQ(view->Items[i].Get()->Data, view->ItemList[i]);
    }
    EXPECT_EQ(CountLine("analytics EVT_SLOTMACHINE_OPEN"), 1);
}

// ---- the spin ----

TEST_F(SlotMachineTest, TheHighlightMovesEveryFloorOfTheSpeedPlusOneFrames) {
    ASSERT_NE(Open(0), nullptr);
    for (float speed : {2.0f, 2.5f, 30.0f}) {
        view->SpeedNum = speed;
        view->SumFrame = 0;
        view->DisFrame = 0;
        std::vector<int> steps;
        for (int frame = 1; frame <= 100; ++frame) {
            const int32_t before = view->CurrId;
            view->StepCheck();
            if (view->CurrId != before) steps.push_back(frame);
        }
        ASSERT_GE(steps.size(), 3u) << speed;
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_EQ(steps[i] - steps[i - 1], static_cast<int>(std::floor(speed)) + 1) << speed;
    }
}

// The four phases with their tweens, against a target the highlight never reaches.
TEST_F(SlotMachineTest, ThePhasesRunTheirTweensInTurn) {
    ASSERT_NE(Open(0), nullptr);
    view->TargId = -1;
    view->ChangeStatus(LotteryStatus::Accelerate);
    EXPECT_FLOAT_EQ(view->SpeedNum, 30.0f);
    Seconds(0.75);
    EXPECT_NEAR(view->SpeedNum, 30.0f - 28.0f * km::EaseOutCubic(0.5f), 0.6f);
    Seconds(0.8);
    EXPECT_EQ(view->LtyStatus, LotteryStatus::UniformSpeed);
    EXPECT_FLOAT_EQ(view->SpeedNum, 2.0f);
    Seconds(0.5);
    EXPECT_EQ(view->LtyStatus, LotteryStatus::SlowDown);
    Seconds(0.25);
    // Ease-in: still near its start a good part of the way in (linear would be past 16).
    EXPECT_GT(view->SpeedNum, 2.0f);
    EXPECT_LT(view->SpeedNum, 2.0f + 28.0f * km::EaseInQuint(0.7f));
    Seconds(0.3);
    EXPECT_EQ(view->LtyStatus, LotteryStatus::FindTarget);
    Seconds(5.0);
    EXPECT_NEAR(view->SpeedNum, 30.0f + 10.0f * km::EaseInCubic(0.5f), 0.3f);
    EXPECT_EQ(view->LtyStatus, LotteryStatus::FindTarget) << "no end of its own";
}

// The popup opens 1 s after the third spin; the close button shows at once.
TEST_F(SlotMachineTest, ThePopupOpensOneSecondAfterTheThirdSpin) {
    ASSERT_NE(Open(3), nullptr);
    ASSERT_TRUE(view->BtnDraw.Get()->Press());
    for (int i = 0; i < 3600 && view->BtnStatus == LotteryType::Key; ++i)
        Step(1);
    ASSERT_EQ(view->BtnStatus, LotteryType::Ad);
    EXPECT_EQ(Landed().size(), 3u);
    EXPECT_TRUE(Shown(view->BtnClose));
    EXPECT_FALSE(view->DrawBtnEnabled);
    ClearTrace();
    Seconds(0.9);
    EXPECT_EQ(Popup(), nullptr);
    Seconds(0.15);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(view->DrawBtnEnabled);
    EXPECT_EQ(CountSound("SE_MISSION_BRONZE"), 1);
    SlotMachineReward* popup = Popup()->GetComponent<SlotMachineReward>();
    EXPECT_EQ(popup->Datas, view->RewardsOf(LotteryType::Key));
}

// Closed in the second between the last spin and the popup: the draw is still credited.
TEST_F(SlotMachineTest, ACloseBeforeThePopupStillCreditsTheDraw) {
    ASSERT_NE(Open(3), nullptr);
    ASSERT_TRUE(view->BtnDraw.Get()->Press());
    for (int i = 0; i < 3600 && view->BtnStatus == LotteryType::Key; ++i)
        Step(1);
    ASSERT_EQ(view->BtnStatus, LotteryType::Ad);
    const std::vector<RewardItemData> won = view->RewardsOf(LotteryType::Key);
    corvane::Player& player = corvane::Player::instance();
    int32_t dollars = player.dollars();
    std::map<int32_t, int32_t> weapons, pieces;
    for (const RewardItemData& d : won) {
        if (d.Type == Type::Dollars) dollars += d.Count;
        if (d.Type == Type::WeaponFagments) weapons[d.Id] = player.GetFragmentCounts(d.Id);
        if (d.Type == Type::MateFragments) pieces[d.Id] = player.GetEquipmentFragments(d.Id);
    }
    for (const RewardItemData& d : won) {
        if (d.Type == Type::WeaponFagments) weapons[d.Id] += d.Count;
        if (d.Type == Type::MateFragments) pieces[d.Id] += d.Count;
    }
    ASSERT_TRUE(view->BtnClose.Get()->Press());
    Seconds(2);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(player.dollars(), dollars);
    for (const auto& [id, n] : weapons)
        EXPECT_EQ(player.GetFragmentCounts(id), n) << id;
    for (const auto& [id, n] : pieces)
        EXPECT_EQ(player.GetEquipmentFragments(id), n) << id;
    EXPECT_EQ(player.Keys(), 0);
}

// ---- the popup and its cells ----

// Dollars at once; two cells of one weapon that complete it: in stock once, offered once when
// affordable (only stocked when not); a piece completing a mate reports it once.
TEST_F(SlotMachineTest, ThePopupCreditsEverythingWhenItOpens) {
    corvane::Player& player = corvane::Player::instance();
    const corvane::WeaponDefine* w86 = Tables().GetWeaponByid(86);
    ASSERT_NE(w86, nullptr);
    const int32_t max = w86->maxFragmentCount;
    Tables().GetWeaponByid(86)->price = 1000;
    player.AddEquipmentFragments(5, Tables().GetMateEquipmentByID(5)->maxFragmentCount);
    const int32_t coat = Tables().GetMateEquipmentByID(6)->maxFragmentCount;
    for (bool affordable : {false, true}) {
        player.SetFragmentCounts(86, max - 3);
        player.SetDollars(affordable ? w86->price : w86->price - 1);
        const int32_t dollars = player.dollars();
        ClearTrace();
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::SlotMachineReward));
        ASSERT_NE(obj, nullptr);
        SlotMachineReward* popup = obj->GetComponent<SlotMachineReward>();
        popup->OnShow({Data(Type::WeaponFagments, 1, 86), Data(Type::WeaponFagments, 2, 86),
                       affordable ? Data(Type::MateFragments, coat, 6) : Data(Type::MateFragments, 1, 1)});
        EXPECT_EQ(player.GetFragmentCounts(86), max) << affordable;
        EXPECT_FALSE(player.IsWeaponInactive(86));
        EXPECT_EQ(popup->MaxRewardWeapon, std::vector<int32_t>{86});
        EXPECT_EQ(player.dollars(), dollars);
        EXPECT_EQ(CountLine("analytics EVT_MATE_UNLOCK"), affordable ? 1 : 0);
        EXPECT_EQ(popup->ItemList.size(), 3u);
        Seconds(1.7);
        EXPECT_EQ(CountLine("ui open ModelShowPanel(Clone)"), affordable ? 1 : 0) << affordable;
        EXPECT_TRUE(popup->MaxRewardWeapon.empty());
        if (km::GameObject* panel = km::GameObject::Find("ModelShowPanel(Clone)"))
            km::GameObject::Destroy(panel);
        km::GameObject::Destroy(obj);
        Step(1);
    }
}

// Its button is bound only 1.6 s after opening.
TEST_F(SlotMachineTest, APressBeforeOnePointSixSecondsDoesNothing) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::SlotMachineReward));
    ASSERT_NE(obj, nullptr);
    const km::Handle<km::GameObject> h = obj->GetHandle();
    SlotMachineReward* popup = obj->GetComponent<SlotMachineReward>();
    popup->OnShow(
        {Data(Type::Dollars, 10, 1000), Data(Type::Dollars, 20, 1001), Data(Type::Dollars, 30, 1002)});
    EXPECT_EQ(corvane::Player::instance().dollars(), 60);
    Seconds(1.5);
    popup->BtnGet.Get()->Press();
    Step(1);
    ASSERT_NE(h.Get(), nullptr);
    Seconds(0.2);
    popup->BtnGet.Get()->Press();
    Step(1);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_EQ(corvane::Player::instance().dollars(), 60) << "credited once";
}

// Backgrounds by amount: the ring cell by dollars and by fragments, the popup cell by dollars.
TEST_F(SlotMachineTest, BackgroundsFollowTheAmounts) {
    ASSERT_NE(Open(0), nullptr);
    SlotMachineItem* cell = view->Items[0].Get();
    km::GameObject* boxObj = km::Instantiate(std::string_view(ResourcePaths::RewardBoxItem));
    ASSERT_NE(boxObj, nullptr);
    RewardBoxItem* box = boxObj->GetComponent<RewardBoxItem>();
    struct Case {
        RewardItemData data;
        int bg;  // 0 B, 1 A, 2 S
    } cases[] = {{Data(Type::Dollars, 999, 1000), 0},    {Data(Type::Dollars, 1000, 1000), 1},
                 {Data(Type::Dollars, 2000, 1000), 2},   {Data(Type::WeaponFagments, 2, 86), 0},
                 {Data(Type::WeaponFagments, 3, 86), 1}, {Data(Type::WeaponFagments, 5, 86), 2},
                 {Data(Type::MateFragments, 5, 6), 2}};
    for (const Case& c : cases) {
        cell->InitState(c.data, 0);
        EXPECT_EQ(Active(cell->IconB), c.bg == 0) << c.data.Count;
        EXPECT_EQ(Active(cell->IconA), c.bg == 1) << c.data.Count;
        EXPECT_EQ(Active(cell->IconS), c.bg == 2) << c.data.Count;
        const bool dollars = c.data.Type == Type::Dollars;
        EXPECT_EQ(Active(cell->StateTxt), dollars);
        EXPECT_EQ((dollars ? cell->StateTxt_Txt : cell->StateImgTxt_Txt).Get()->GetText(),
                  std::to_string(c.data.Count));
        if (!dollars) continue;
        box->InitData(c.data);
        EXPECT_EQ(Active(box->Bg_B), c.bg == 0) << c.data.Count;
        EXPECT_EQ(Active(box->Bg_A), c.bg == 1) << c.data.Count;
        EXPECT_EQ(Active(box->Bg_S), c.bg == 2) << c.data.Count;
        EXPECT_EQ(box->CountTxt.Get()->GetText(), "x " + std::to_string(c.data.Count));
    }
    EXPECT_NE(cell->IconEquipment.Get()->GetSprite(), nullptr) << "the piece's icon is in the atlas";
}

// ---- the ad draw ----

class SlotMachineAdTest : public SlotMachineTest {
protected:
    // The machine after its key draw and popup, waiting for the ad draw.
    void AfterKeyDraw() {
        AdManager::SetRewardedProvider([this](AdManager::Answer a) { answers.push_back(std::move(a)); });
        ASSERT_NE(Open(3), nullptr);
        ASSERT_TRUE(view->BtnDraw.Get()->Press());
        ASSERT_TRUE(StepUntilPopup());
        km::GameObject::Destroy(Popup());
        Step(1);
        ASSERT_EQ(view->BtnStatus, LotteryType::Ad);
        ClearTrace();
        ASSERT_TRUE(view->BtnDraw.Get()->Press());
    }
    std::vector<AdManager::Answer> answers;
};

TEST_F(SlotMachineAdTest, ASuccessAddsThreeKeysPulsesThemAndSpendsThemOnTheAdTargets) {
    AfterKeyDraw();
    EXPECT_TRUE(Shown(view->BtnLoading));
    EXPECT_FALSE(Shown(view->BtnDraw));
    EXPECT_EQ(CountLine("analytics LogSlotMachineAdRequest"), 1);
    ASSERT_EQ(answers.size(), 1u);
    answers[0](true, "", 1);
    EXPECT_EQ(corvane::Player::instance().Keys(), 3);
    EXPECT_EQ(KeyText(), "x 3");
    EXPECT_FALSE(Shown(view->BtnLoading));
    EXPECT_FALSE(Shown(view->BtnClose));
    EXPECT_EQ(CountLine("analytics EVT_RWD_SLOT_MACHINE"), 1);
    std::vector<std::string> texts;
    for (int i = 0; i < 54; ++i) {
        Step(1);
        if (texts.empty() || texts.back() != KeyText()) texts.push_back(KeyText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"x 3", "x 1", "x 2", "x 3"}));
    Seconds(1.2);
    EXPECT_EQ(corvane::Player::instance().Keys(), 0);
    EXPECT_EQ(KeyText(), "x 0");
    ASSERT_TRUE(StepUntilPopup());
    EXPECT_EQ(Landed().size(), 6u);
    EXPECT_EQ(view->BtnStatus, LotteryType::Over);
    EXPECT_EQ(Popup()->GetComponent<SlotMachineReward>()->Datas, view->RewardsOf(LotteryType::Ad));
    const std::vector<int32_t> landed = Landed();
    for (size_t n = 3; n < view->ResList.size(); ++n)
        EXPECT_NE(std::find(landed.begin(), landed.end(), view->ResList[n]), landed.end())
            << view->ResList[n];
}

// A failure, or no answer within 3 s: the buttons come back with "PLEASE TRY AGAIN LATER"; a
// late answer changes nothing.
TEST_F(SlotMachineAdTest, AFailureOrTheTimeOutRestoresTheButtons) {
    for (bool timeout : {false, true}) {
        AfterKeyDraw();
        if (timeout) {
            Seconds(2.9);
            EXPECT_TRUE(Shown(view->BtnLoading));
            Seconds(0.2);
        } else {
            answers.back()(false, "", 0);
        }
        EXPECT_FALSE(Shown(view->BtnLoading)) << timeout;
        EXPECT_TRUE(Shown(view->BtnDraw));
        EXPECT_TRUE(Shown(view->BtnRocker));
        EXPECT_TRUE(view->DrawBtnEnabled);
        EXPECT_EQ(TipText(), "PLEASE TRY AGAIN LATER");
        EXPECT_EQ(CountLine("analytics EVT_RWD_SLOT_MACHINE"), timeout ? 0 : 1);
        answers.back()(true, "", 1);
        EXPECT_EQ(corvane::Player::instance().Keys(), 0) << "the attempt was over";
        view->OnClose();
        Step(1);
        answers.clear();
    }
}

// Closed while the ad loads: a late answer and the time-out touch nothing.
TEST_F(SlotMachineAdTest, AnAnswerAfterTheCloseDoesNothing) {
    AfterKeyDraw();
    ASSERT_TRUE(view->BtnClose.Get()->Press());
    Step(1);
    ASSERT_EQ(handle.Get(), nullptr);
    answers.back()(true, "", 1);
    Seconds(4);
    EXPECT_EQ(corvane::Player::instance().Keys(), 0);
    EXPECT_EQ(TipText(), "");
    EXPECT_EQ(CountLine("analytics EVT_RWD_SLOT_MACHINE"), 0);
}

}  // namespace
}  // namespace weapontest
