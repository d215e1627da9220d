// The reward box from its shipped template: the fill rule with scripted draws, the row of the ad
// cells, the opening's timeline, the ad and an early close, and the grants; and the gold box of
// the gold settlement panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/util/UtilitySources.h"
#include "rewards/RewardWeaponPanel.h"
#include "rewards/box/OpenGoldBoxCtrl.h"
#include "rewards/box/RewardBoxItem.h"
#include "rewards/box/RewardBoxViwe.h"
#include "services/ads/AdManager.h"
#include "services/ads/ContrastTest.h"
#include "src/rewards/RewardDrawFixture.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/UIManager.h"
#include "ui/tips/PurchaseTip.h"

namespace weapontest {
namespace {

using corvane::UtilitySources;
using Type = RewardItemType;

class RewardBoxTest : public RewardDrawTest {
protected:
    // Kind draws x in [0, 1] come from `kinds`, dollar draws r in [1, 100] from `dollars` (then
    // 0 and 1); integer draws take the lowest (`high` false) or the highest value of their range.
    static void Script(std::vector<float> kinds, std::vector<float> dollars = {}, bool high = false) {
        auto k = std::make_shared<std::deque<float>>(kinds.begin(), kinds.end());
        auto d = std::make_shared<std::deque<float>>(dollars.begin(), dollars.end());
        UtilitySources::SetFloatDraw([k, d](float lo, float) {
            std::deque<float>& q = lo >= 1.0f ? *d : *k;
            if (q.empty()) return lo;
            const float v = q.front();
            q.pop_front();
            return v;
        });
        UtilitySources::SetIntDraw([high](int32_t lo, int32_t hi) { return high ? hi - 1 : lo; });
    }
    // The screen from its template.
    RewardBoxViwe* Open() {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::RewardBox));
        view = obj ? obj->GetComponent<RewardBoxViwe>() : nullptr;
        if (!view) return nullptr;
        handle = view->GetHandleAs<RewardBoxViwe>();
        Step(1);  // its first frame opens it
        return view;
    }
    // A screen without its template, for the fill rule and the grants.
    static RewardBoxViwe* Bare() { return km::GameObject::Create("Box")->AddComponent<RewardBoxViwe>(); }
    static bool Active(const km::Handle<km::GameObject>& h) {
        return h.Get() && h.Get()->IsActiveInHierarchy();
    }
    static bool Shown(const km::Handle<km::Button>& b) {
        return b.Get() && b.Get()->GetGameObject()->IsActiveInHierarchy();
    }
    static bool Usable(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->interactable; }
    int CountLine(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    // Dollars plus the player's fragments of every fragment entry's id: each grant raises it by
    // the entry's count.
    int64_t Holdings() const { return Holdings(view->Datas); }
    // The same over the entries `datas` (kept when the screen is gone).
    static int64_t Holdings(const std::vector<RewardItemData>& datas) {
        corvane::Player& player = corvane::Player::instance();
        int64_t sum = player.dollars();
        std::vector<int32_t> seen;
        for (const RewardItemData& d : datas) {
            if (d.Type == Type::Dollars || std::find(seen.begin(), seen.end(), d.Id) != seen.end()) continue;
            seen.push_back(d.Id);
            sum += d.Type == Type::WeaponFagments ? player.GetFragmentCounts(d.Id)
                                                  : player.GetEquipmentFragments(d.Id);
        }
        return sum;
    }
    int64_t CountOf(size_t from, size_t to) const {
        int64_t sum = 0;
        for (size_t i = from; i < to && i < view->Datas.size(); ++i)
            sum += view->Datas[i].Count;
        return sum;
    }
    km::GameObject* CellObj(size_t i) const { return view->ItemList[i].Get(); }
    static std::string TipText() {
        km::GameObject* tip = km::GameObject::Find("TipPurchase(Clone)");
        PurchaseTip* p = tip ? tip->GetComponent<PurchaseTip>() : nullptr;
        return p && p->tips.Get() ? p->tips.Get()->GetText() : "";
    }

    RewardBoxViwe* view = nullptr;
    km::Handle<RewardBoxViwe> handle;
};

// ---- the fill ----

// Which kind each cell deals, from which candidate, with which count: the special box, both
// settings of the mate switch, the fall-backs, the remainders of weapons and mate pieces, and an
// unknown id.
TEST_F(RewardBoxTest, TheBoxIsFilledByItsRule) {
    corvane::LevelDefine* level = Tables().GetLevelByID(1);
    level->coinsStar1 = 10;
    level->coinsStar2 = 20;
    level->coinsStar3 = 30;
    const auto D = [](int32_t cell) { return Data(Type::Dollars, 60, 1000 + cell); };
    const corvane::WeaponDefine a = WeaponRow(501, 10), b = WeaponRow(502, 10), c = WeaponRow(503, 10);
    const corvane::WeaponDefine a4 = WeaponRow(501, 4), unknown = WeaponRow(-1, 10);
    const corvane::MateEquipmentDefine e = PieceRow(7, 10), e4 = PieceRow(7, 4);
    const int32_t max11 = Tables().GetWeaponByid(11)->maxFragmentCount;
    struct Case {
        const char* name;
        bool special, mates, high;
        int32_t specialId;
        std::vector<const corvane::WeaponDefine*> weapons;
        std::vector<const corvane::MateEquipmentDefine*> pieces;
        std::vector<float> kinds;
        std::vector<RewardItemData> cells;
        int missing = 0;  // "can not find this id" lines
    } cases[] = {
        {"special box", true, true, false, 11, {&a}, {&e}, {}, {Data(Type::WeaponFagments, max11, 11)}},
        {"special box without its row", true, true, false, 999, {&a}, {&e}, {}, {}},
        // Cell 1 takes a (k = 1), cell 2 the first remaining (bound 1), cell 3 the second.
        {"switch off",
         false,
         false,
         true,
         11,
         {&a, &b, &c},
         {&e},
         {},
         {Data(Type::WeaponFagments, 3, 501), Data(Type::WeaponFagments, 2, 501),
          Data(Type::WeaponFagments, 1, 502), D(3)}},
        // 3 of 4, then the last 1: a leaves, and cell 3 draws b from [b, c].
        {"a completing candidate leaves",
         false,
         false,
         false,
         11,
         {&a4, &b, &c},
         {},
         {},
         {Data(Type::WeaponFagments, 3, 501), Data(Type::WeaponFagments, 1, 501),
          Data(Type::WeaponFagments, 1, 502), D(3)}},
        {"0.7 a weapon, 0.71 a mate piece",
         false,
         true,
         false,
         11,
         {&a},
         {&e},
         {0.7f, 0.71f, 0.7f, 0.71f},
         {Data(Type::WeaponFagments, 3, 501), Data(Type::MateFragments, 2, 7),
          Data(Type::WeaponFagments, 1, 501), Data(Type::MateFragments, 1, 7)}},
        {"each kind falls back to the other",
         false,
         true,
         false,
         11,
         {&a},
         {},
         {0.71f, 0.71f},
         {Data(Type::WeaponFagments, 3, 501), Data(Type::WeaponFagments, 2, 501),
          Data(Type::WeaponFagments, 1, 501), Data(Type::WeaponFagments, 1, 501)}},
        {"a weapon draw takes the piece",
         false,
         true,
         false,
         11,
         {},
         {&e},
         {0.7f, 0.7f, 0.7f, 0.7f},
         {Data(Type::MateFragments, 3, 7), Data(Type::MateFragments, 2, 7), Data(Type::MateFragments, 1, 7),
          Data(Type::MateFragments, 1, 7)}},
        {"neither: dollars",
         false,
         true,
         false,
         11,
         {},
         {},
         {0.7f, 0.71f, 0.0f, 1.0f},
         {D(0), D(1), D(2), D(3)}},
        // Earlier cells of the same piece count: 3 + 1 of 4, never 3 + 2.
        {"the mate remainder",
         false,
         true,
         false,
         11,
         {},
         {&e4},
         {1, 1, 1, 1},
         {Data(Type::MateFragments, 3, 7), Data(Type::MateFragments, 1, 7), D(2), D(3)}},
        {"an id of -1", false, false, false, 11, {&unknown}, {}, {}, {D(1), D(2), D(3)}, 1},
    };
    for (const Case& k : cases) {
        ContrastTest::SetMetas(k.mates ? std::vector<int>{ContrastTest::ADD_GAMEMATE} : std::vector<int>{});
        RewardBoxViwe* v = Bare();
        v->IsLevel5or10 = k.special;
        v->Level5or10RewardId = k.specialId;
        Script(k.kinds, {}, k.high);
        ClearLog();
        v->InitRewardItem(k.weapons, k.pieces);
        EXPECT_EQ(v->Datas, k.cells) << k.name;
        EXPECT_EQ(CountLog("can not find this id"), k.missing) << k.name;
        // Left alive: a box that goes grants its free cell, which would change the next case.
    }
}

// Dollar cells: the best level's coins 10 + 20 + 30 times the weighted factor, truncated.
TEST_F(RewardBoxTest, DollarCellsTakeTheWeightedFactor) {
    corvane::LevelDefine* level = Tables().GetLevelByID(1);
    level->coinsStar1 = 10;
    level->coinsStar2 = 20;
    level->coinsStar3 = 30;
    ContrastTest::SetMetas({});
    struct Case {
        float r;
        int32_t dollars;
    } cases[] = {{1, 60}, {20, 60}, {21, 90}, {50, 90}, {80, 120}, {100, 150}};
    for (const Case& c : cases) {
        RewardBoxViwe* v = Bare();
        Script({}, {c.r, c.r, c.r, c.r});
        v->InitRewardItem({}, {});
        ASSERT_EQ(v->Datas.size(), 4u);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(v->Datas[static_cast<size_t>(i)], Data(Type::Dollars, c.dollars, 1000 + i)) << c.r;
    }
}

// ---- the ad cells' row ----

// d distinct ids give the scale and the places; cells of one id stack, the later one showing the
// summed count.
TEST_F(RewardBoxTest, TheAdCellsEndInARowByTheirDistinctIds) {
    const auto W = [](int32_t count, int32_t id) { return Data(Type::WeaponFagments, count, id); };
    struct Case {
        std::vector<RewardItemData> datas;
        float scale;
        std::vector<float> xs;
        std::vector<std::string> texts;  // WeaponTxt of each fragment cell ("" for dollars)
    } cases[] = {
        {{W(3, 86), W(2, 86), W(1, 87), Data(Type::Dollars, 90, 1003)},
         1.3f,
         {-200, -200, 0, 200},
         {"x 3", "x 5", "x 1", ""}},
        {{W(3, 86), W(2, 86), W(1, 86), W(1, 86)}, 1.5f, {0, 0, 0, 0}, {"x 3", "x 5", "x 6", "x 7"}},
        {{W(3, 86), W(2, 87), W(1, 86), W(1, 87)},
         1.4f,
         {-120, 120, -120, 120},
         {"x 3", "x 2", "x 4", "x 3"}},
        {{W(3, 86), W(2, 87), W(1, 88), Data(Type::Dollars, 90, 1003)},
         1.0f,
         {-225, -75, 75, 225},
         {"x 3", "x 2", "x 1", ""}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Open(), nullptr);
        Seconds(3);  // the free cell has landed
        view->Datas = c.datas;
        for (size_t i = 0; i < 4; ++i)
            CellObj(i)->GetComponent<RewardBoxItem>()->InitData(c.datas[i]);
        view->PlayFlyAnim(RewardBoxType::Ad);
        Seconds(3);
        for (size_t i = 0; i < 4; ++i) {
            const km::Transform& t = CellObj(i)->GetTransform();
            EXPECT_NEAR(t.GetLocalScale().x, c.scale, 1e-4) << i;
            EXPECT_NEAR(t.GetLocalPosition().x, c.xs[i], 1e-3) << i;
            EXPECT_NEAR(t.GetLocalPosition().y, 0.0f, 1e-3) << i;
            if (!c.texts[i].empty()) {
                EXPECT_EQ(CellObj(i)->GetComponent<RewardBoxItem>()->WeaponTxt.Get()->GetText(), c.texts[i])
                    << i;
            }
        }
        km::GameObject::Destroy(view->GetGameObject());
        Step(1);
    }
}

// ---- the opening ----

// On the test clock, the special box (one cell of weapon 11, which it completes): the opening
// event and sound at once, the intro clip, the box opening after it, the free cell's flight and
// grant, the hand-over 0.5 s later and Next 1.5 s after the opening; no ad button.
TEST_F(RewardBoxTest, TheOpeningRunsItsTimeline) {
    BestLevel(10);
    ClearTrace();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(view->IsLevel5or10);
    ASSERT_EQ(view->Datas.size(), 1u);
    EXPECT_EQ(CountLine("analytics EVT_REWARDBOX_OPEN"), 1);
    km::ClipPlayer* anim = view->Anim.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying(RewardBoxViwe::kViewClip));
    EXPECT_FALSE(Shown(view->BtnNext));
    const int intro = static_cast<int>(anim->GetStateLength(RewardBoxViwe::kViewClip) * 60.0f + 0.5f);
    const int open = static_cast<int>(anim->GetStateLength(RewardBoxViwe::kOpenClip) * 60.0f + 0.5f);
    ASSERT_LE(open, 60) << "the open clip is at most 1 s";

    corvane::Player& player = corvane::Player::instance();
    int opened = -1, shown = -1, landed = -1, granted = -1, card = -1, next = -1;
    for (int f = 1; f <= 240; ++f) {
        Step(1);
        if (f == 1) {
            EXPECT_EQ(CountSound("SE_RESULT_TROPHY"), 1);
        }
        if (opened < 0 && CountSound("SE_OPEN_BOX") == 1) opened = f;
        km::GameObject* cell = CellObj(0);
        if (shown < 0 && cell->IsActiveSelf()) {
            shown = f;
            EXPECT_NEAR(cell->GetTransform().GetLocalScale().x, 0.4f, 1e-4);
            EXPECT_NEAR(cell->GetTransform().GetLocalPosition().y, -350.0f, 1e-3);
            EXPECT_NEAR(cell->GetTransform().GetLocalPosition().z, 1.0f, 1e-3);
        }
        if (shown > 0 && landed < 0 && std::abs(cell->GetTransform().GetLocalPosition().y) < 1e-3) landed = f;
        if (granted < 0 && !player.IsWeaponInactive(11)) granted = f;
        if (card < 0 && CountLine("ui open ModelShowPanel(Clone)") == 1) card = f;
        if (next < 0 && Shown(view->BtnNext)) next = f;
    }
    EXPECT_NEAR(opened, intro, 1);
    EXPECT_NEAR(shown, intro + open, 2);
    EXPECT_NEAR(landed, shown + 18, 2);
    EXPECT_EQ(granted, landed) << "granted on arrival";
    EXPECT_EQ(player.GetFragmentCounts(11), Tables().GetWeaponByid(11)->maxFragmentCount);
    EXPECT_NEAR(card, granted + 30, 2);
    EXPECT_EQ(CountLine("ui open ModelShowPanel(Clone)"), 1);
    EXPECT_NEAR(next, opened + 90, 2);
    EXPECT_NEAR(CellObj(0)->GetTransform().GetLocalScale().x, 1.8f, 1e-4);
    EXPECT_FALSE(Shown(view->BtnAd)) << "the special box offers no ad";
}

TEST_F(RewardBoxTest, TheAdButtonShowsAboveBestLevelThirteen) {
    for (int best : {13, 14}) {
        BestLevel(best);
        ASSERT_NE(Open(), nullptr);
        Seconds(3);
        EXPECT_TRUE(Shown(view->BtnNext)) << best;
        EXPECT_EQ(Shown(view->BtnAd), best == 14) << best;
        km::GameObject::Destroy(view->GetGameObject());
        Step(1);
    }
}

// ---- the ad ----

class RewardBoxAdTest : public RewardBoxTest {
protected:
    // The box at best level 14 after its free cell, the ad pressed once.
    void Pressed(bool provider = true) {
        if (provider)
            AdManager::SetRewardedProvider([this](AdManager::Answer a) { answers.push_back(std::move(a)); });
        BestLevel(14);
        ASSERT_NE(Open(), nullptr);
        Seconds(3);
        ASSERT_TRUE(Shown(view->BtnAd));
        ClearTrace();
        ASSERT_TRUE(view->BtnAd.Get()->Press());
    }
    std::vector<AdManager::Answer> answers;
};

// A watched ad: the box closes, opens again 0.5 s later and the three cells land 1 s apart, each
// granted on arrival while the count shows 3, 2, 1 and hides; Next is usable 4 s after the
// opening.
TEST_F(RewardBoxAdTest, AWatchedAdOpensTheBoxForTheOtherThreeCells) {
    Pressed();
    EXPECT_EQ(CountLine("analytics EVT_REWARDBOX_REQUEST"), 1);
    EXPECT_TRUE(Shown(view->BtnLoading));
    EXPECT_FALSE(Usable(view->BtnNext));
    view->PlayRewardAd();  // while the spinner shows: nothing
    EXPECT_EQ(CountLine("analytics EVT_REWARDBOX_REQUEST"), 1);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(view->Datas.size(), 4u);
    const int64_t before = Holdings();
    answers[0](true, "", 1);
    EXPECT_EQ(CountLine("analytics EVT_RWD_REWARD_BOX"), 1);
    EXPECT_FALSE(Shown(view->BtnLoading));
    EXPECT_FALSE(Shown(view->BtnAd));
    EXPECT_TRUE(Active(view->Box_Close));
    EXPECT_FALSE(Active(view->Box_Open));
    ClearTrace();

    std::vector<std::string> counts;
    std::vector<int> lands;
    int opened = -1, usable = -1;
    int64_t last = before;
    for (int f = 1; f <= 330; ++f) {
        Step(1);
        if (opened < 0 && CountSound("SE_OPEN_BOX") == 1) opened = f;
        const std::string count = Active(view->Box_OpenImg) ? view->Box_OpenTxt.Get()->GetText() : "-";
        if (counts.empty() || counts.back() != count) counts.push_back(count);
        const int64_t now = Holdings();
        if (now != last && lands.size() < 3) {
            lands.push_back(f);
            EXPECT_EQ(now - last, view->Datas[lands.size()].Count) << "cell " << lands.size();
            last = now;
        }
        if (usable < 0 && Usable(view->BtnNext)) usable = f;
    }
    EXPECT_NEAR(opened, 30, 1);
    EXPECT_EQ(counts, (std::vector<std::string>{"-", "3", "2", "1", "-"}));
    ASSERT_EQ(lands.size(), 3u);
    EXPECT_NEAR(lands[1] - lands[0], 60, 1);
    EXPECT_NEAR(lands[2] - lands[1], 60, 1);
    EXPECT_NEAR(usable, opened + 240, 2);
    EXPECT_LT(lands[2], usable);
    EXPECT_EQ(Holdings(), before + CountOf(1, 4));
}

// A failed ad, no answer within 3 s, and no ad network: the tip and Next back, nothing granted;
// a late answer changes nothing.
TEST_F(RewardBoxAdTest, AFailureOrTheTimeOutGivesTheTipAndNextBack) {
    for (const char* road : {"failure", "time-out", "no network"}) {
        const bool network = std::string(road) != "no network";
        Pressed(network);
        const int64_t before = Holdings();
        if (std::string(road) == "failure") {
            answers.back()(false, "", 0);
        } else {
            Seconds(2.9);
            EXPECT_TRUE(Shown(view->BtnLoading)) << road;
            Seconds(0.2);
        }
        EXPECT_FALSE(Shown(view->BtnLoading)) << road;
        EXPECT_TRUE(Usable(view->BtnNext)) << road;
        EXPECT_EQ(TipText(), "PLEASE TRY AGAIN LATER") << road;
        if (network) answers.back()(true, "", 1);
        Seconds(5);
        EXPECT_EQ(Holdings(), before) << road;
        km::GameObject::Destroy(view->GetGameObject());
        if (km::GameObject* tip = km::GameObject::Find("TipPurchase(Clone)")) km::GameObject::Destroy(tip);
        Step(1);
        answers.clear();
        AdManager::SetRewardedProvider({});
    }
}

// Closed while the ad cells still fly (destroyed as the reward weapon panel does, or closed):
// every cell of the watched ad is granted at once, the free one not again. Closed while the ad
// still loads: a later answer grants nothing.
TEST_F(RewardBoxAdTest, AnEarlyCloseStillGrantsTheWatchedAd) {
    for (bool destroy : {true, false}) {
        Pressed();
        const int64_t before = Holdings();
        const std::vector<RewardItemData> datas = view->Datas;
        answers.back()(true, "", 1);
        Seconds(1.6);  // the first ad cell has landed at most
        if (destroy)
            km::GameObject::Destroy(view->GetGameObject());
        else
            view->OnClose();
        Step(1);
        ASSERT_EQ(handle.Get(), nullptr);
        int64_t sum = 0;
        for (size_t i = 1; i < datas.size(); ++i)
            sum += datas[i].Count;
        EXPECT_EQ(Holdings(datas), before + sum) << destroy;
        Seconds(4);
        if (km::GameObject* p = km::GameObject::Find("ModelShowPanel(Clone)")) km::GameObject::Destroy(p);
        Step(1);
        answers.clear();
    }

    Pressed();
    const int64_t before = Holdings();
    const std::vector<RewardItemData> datas = view->Datas;
    km::GameObject::Destroy(view->GetGameObject());
    Step(1);
    answers.back()(true, "", 1);
    Seconds(4);
    EXPECT_EQ(CountLine("analytics EVT_RWD_REWARD_BOX"), 0);
    EXPECT_EQ(TipText(), "");
    view = nullptr;
    EXPECT_EQ(Holdings(datas), before);
}

// Next runs the hook once and clears it, then the screen goes.
TEST_F(RewardBoxTest, NextRunsTheHookOnceAndCloses) {
    int runs = 0;
    RewardBoxViwe::OnNextLevelAction() = [&runs] { ++runs; };
    ASSERT_NE(Open(), nullptr);
    Seconds(3);
    ASSERT_TRUE(view->BtnNext.Get()->Press());
    Step(1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(RewardBoxViwe::OnNextLevelAction());
    EXPECT_EQ(handle.Get(), nullptr);
}

// ---- grants ----

// Dollars are added; weapon fragments reaching the row's maximum stock the weapon and queue it
// once, and one hand-over opens the card for the first completed weapon only; a piece that
// completes its mate reports it once.
TEST_F(RewardBoxTest, GrantsCompleteWeaponsAndMates) {
    corvane::Player& player = corvane::Player::instance();
    RewardBoxViwe* v = Bare();
    const int32_t dollars = player.dollars();
    v->GetWeaponReward(Data(Type::Dollars, 90, 1003));
    EXPECT_EQ(player.dollars(), dollars + 90);

    const int32_t max86 = Tables().GetWeaponByid(86)->maxFragmentCount;
    const int32_t max87 = Tables().GetWeaponByid(87)->maxFragmentCount;
    player.SetFragmentCounts(86, max86 - 3);
    v->GetWeaponReward(Data(Type::WeaponFagments, 1, 86));
    EXPECT_TRUE(player.IsWeaponInactive(86)) << "not complete yet";
    v->GetWeaponReward(Data(Type::WeaponFagments, 2, 86));
    v->GetWeaponReward(Data(Type::WeaponFagments, max87, 87));
    v->GetWeaponReward(Data(Type::WeaponFagments, 1, 86));
    EXPECT_FALSE(player.IsWeaponInactive(86));
    EXPECT_FALSE(player.IsWeaponInactive(87));
    EXPECT_EQ(v->MaxRewardWeapon, (std::vector<int32_t>{86, 87}));
    ClearTrace();
    v->OnPurchaseClose();
    EXPECT_EQ(CountLine("ui open ModelShowPanel(Clone)"), 1);
    km::GameObject* card = km::GameObject::Find("ModelShowPanel(Clone)");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetComponent<RewardWeaponPanel>()->weaponId, 86);
    EXPECT_EQ(v->MaxRewardWeapon, std::vector<int32_t>{87});

    player.AddEquipmentFragments(5, Tables().GetMateEquipmentByID(5)->maxFragmentCount);
    const int32_t coat = Tables().GetMateEquipmentByID(6)->maxFragmentCount;
    ClearTrace();
    v->GetWeaponReward(Data(Type::MateFragments, coat - 1, 6));
    EXPECT_EQ(CountLine("analytics EVT_MATE_UNLOCK"), 0);
    v->GetWeaponReward(Data(Type::MateFragments, 1, 6));
    v->GetWeaponReward(Data(Type::MateFragments, 1, 6));
    EXPECT_EQ(CountLine("analytics EVT_MATE_UNLOCK"), 1);
}

// ---- the gold box ----

class GoldBoxTest : public RewardBoxTest {
protected:
    void SetUp() override {
        RewardBoxTest::SetUp();
        // The UI manager opens the no-ad tip on "TIPS_OF_NOAD".
        km::GameObject::Create("Global")->AddComponent<UIManager>();
        AdManager::SetRewardedProvider([this](AdManager::Answer a) { answers.push_back(std::move(a)); });
        km::GameObject* panel = UnPackTemplates::Instantiate("UnPack/Dungeon/SettlementPanelPractice");
        ASSERT_NE(panel, nullptr);
        Step(1);
        box = km::GameObject::Find("GoldBox")->GetComponent<OpenGoldBoxCtrl>();
        ASSERT_NE(box, nullptr);
        boxHandle = box->GetHandleAs<OpenGoldBoxCtrl>();
        box->OnReceivedGolds = [this] { ++received; };
    }
    std::string Gold() const { return box->goldText.Get()->GetText(); }
    static bool Usable(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->interactable; }

    OpenGoldBoxCtrl* box = nullptr;
    km::Handle<OpenGoldBoxCtrl> boxHandle;
    std::vector<AdManager::Answer> answers;
    int received = 0;
};

// The entrance clip counts 0 to 250; taking turns both buttons off and hands over, crediting
// nothing.
TEST_F(GoldBoxTest, TakingHandsOverWithoutCrediting) {
    EXPECT_EQ(box->golds, 250);
    Seconds(0.3);
    const int counted = std::stoi(Gold());
    EXPECT_GE(counted, 0);
    EXPECT_LT(counted, 250);
    Seconds(1.3);
    EXPECT_EQ(Gold(), "250");
    const int32_t dollars = corvane::Player::instance().dollars();
    ASSERT_TRUE(box->btnGet.Get()->Press());
    EXPECT_FALSE(Usable(box->btnGet));
    EXPECT_FALSE(Usable(box->btnDouble));
    EXPECT_EQ(received, 1);
    EXPECT_EQ(corvane::Player::instance().dollars(), dollars);
}

// A watched ad: 1000 dollars, the text from 250 to 1000 over 1.27 s, the hand-over 2 s later;
// presses while the spinner shows do nothing.
TEST_F(GoldBoxTest, AWatchedAdQuadruplesTheGold) {
    Seconds(1.6);
    const int32_t dollars = corvane::Player::instance().dollars();
    ClearTrace();
    ASSERT_TRUE(box->btnDouble.Get()->Press());
    EXPECT_TRUE(box->rewardLoading.Get()->IsActiveSelf());
    EXPECT_FALSE(box->btnGet.Get()->Press());
    box->OnClickDouble();
    EXPECT_EQ(received, 0);
    ASSERT_EQ(answers.size(), 1u);
    answers[0](true, "", 1);
    EXPECT_EQ(corvane::Player::instance().dollars(), dollars + 1000);
    EXPECT_FALSE(box->rewardLoading.Get()->IsActiveSelf());
    EXPECT_EQ(CountLine("TYPE=UnlimitFirePower"), 1);
    Seconds(0.6);
    const int mid = std::stoi(Gold());
    EXPECT_GT(mid, 250);
    EXPECT_LT(mid, 1000);
    Seconds(0.7);
    EXPECT_EQ(Gold(), "1000");
    Seconds(0.6);
    EXPECT_EQ(received, 0);
    Seconds(0.15);
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(Usable(box->btnGet));
}

// A failed ad: the no-ad tip through "TIPS_OF_NOAD" and both buttons back, nothing credited.
TEST_F(GoldBoxTest, AFailedAdGivesTheTipAndTheButtonsBack) {
    const int32_t dollars = corvane::Player::instance().dollars();
    ASSERT_TRUE(box->btnDouble.Get()->Press());
    ClearTrace();
    answers.back()(false, "", 0);
    EXPECT_EQ(CountLine("ui open TipPurchase(Clone)"), 1);
    EXPECT_TRUE(Usable(box->btnGet));
    EXPECT_TRUE(Usable(box->btnDouble));
    EXPECT_EQ(corvane::Player::instance().dollars(), dollars);
    EXPECT_EQ(received, 0);
}

// Destroyed mid-count: both tweens die and nothing runs later.
TEST_F(GoldBoxTest, DestroyingTheBoxCancelsItsTweens) {
    ASSERT_TRUE(box->btnDouble.Get()->Press());
    answers.back()(true, "", 1);
    Seconds(0.5);
    const km::TweenHandle change = box->LtdChange, delay = box->ltdDelay;
    EXPECT_TRUE(km::Tweens::IsAlive(change));
    km::GameObject::Destroy(box->GetGameObject());
    Step(1);
    EXPECT_EQ(boxHandle.Get(), nullptr);
    EXPECT_FALSE(km::Tweens::IsAlive(change));
    EXPECT_FALSE(km::Tweens::IsAlive(delay));
    Seconds(3);
    EXPECT_EQ(received, 0);
}

}  // namespace
}  // namespace weapontest
