// The practice hub's model placements and one attribute cell on its template: the placement
// tables and their misses, the cell's button swap and attention clip, its upgrade advert over the
// local SDK (watched, not filled, not allowed to start) and its greyed tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TableDefines.h"
#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/res/UnPackTemplates.h"
#include "localsdk/LocalSdk.h"
#include "localsdk/SdkSettings.h"
#include "menu/practice/PracticeMainPanel.h"
#include "services/ads/AdManager.h"
#include "services/bridge/RaveltProxy.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/RewardedAdButton.h"
#include "ui/UIManager.h"
#include "ui/tips/UITips.h"
#include "weapons/exhibition/WeaponAttributeItem.h"
#include "weapons/exhibition/WeaponExhibitionData.h"

namespace weapontest {
namespace {

using Type = ExhibitionModelType;
using ModelData = WeaponExhibitionData::ModelData;

// Compares each component within 1e-4, so table values such as 567.97 need not match to the last
// bit. `what` names the case, because every row of a loop fails on the same source lines.
void ExpectVec(const glm::vec3& v, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(v.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(v.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(v.z, expected.z, 1e-4f) << what;
}

// The layout flag and the placement tables are static and outlive a test. TearDown puts the flag
// back to portrait first and resets the tables after it, the same order the tests use, so the next
// test starts from the portrait layout.
class WeaponExhibitionDataTest : public km::test::EngineTest {
protected:
    void TearDown() override {
        UIManager::isHorizontalVersion = false;
        WeaponExhibitionData::Reset();
        EngineTest::TearDown();
    }
};

// Runs each row as one lookup under its own layout, then goes back to portrait to check the
// exhibition table as a whole. The two layouts differ by little: y is 568 against 567.97, a gap of
// 0.03 that is still 300 times the tolerance, and weapon 35 shrinks from 1.0 to 0.7 in the buy
// panel.
TEST_F(WeaponExhibitionDataTest, EachPlacementInThePortraitAndTheHorizontalLayout) {
    struct Case {
        bool horizontal;
        int id;
        Type type;
        glm::vec3 position;
        float scale;
    };
    const Case cases[] = {
        {false, 41, Type::MainPanelBuy, {320, 568, 98}, 0.9f},
        {false, 35, Type::MainPanelBuy, {320, 568, 98}, 1.0f},
        {false, 46, Type::MainPanelBuy, {320, 568, 98}, 1.0f},
        {true, 35, Type::MainPanelBuy, {320, 567.97f, 98}, 0.7f},
        {true, 40, Type::MainPanelBuy, {320, 567.97f, 98}, 1.0f},
        {true, 41, Type::MainPanelBuy, {320, 567.97f, 98}, 0.9f},
        {true, 49, Type::MainPanelBuy, {320, 567.97f, 98}, 0.8f},
        {true, 35, Type::MainPanelExhibition, {1, 1, 1}, 1.0f},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.id) + (c.horizontal ? " horizontal" : " portrait");
        // The flag must be set before the Reset, so that the lookup below is not answered from
        // state kept under the previous row's layout.
        UIManager::isHorizontalVersion = c.horizontal;
        WeaponExhibitionData::Reset();
        const ModelData d = WeaponExhibitionData::GetModelData(c.id, c.type);
        ExpectVec(d.postion, c.position, what);
        ExpectVec(d.rotation, glm::vec3(0.0f), what);
        ExpectVec(d.scale, glm::vec3(c.scale), what);
    }
    // A miss logs this line, so a count of zero after the loop shows that all eight lookups found
    // an entry.
    EXPECT_EQ(CountLog("Model data error"), 0);

    // The last row left the horizontal layout on, and the checks below are for portrait.
    UIManager::isHorizontalVersion = false;
    WeaponExhibitionData::Reset();
    EXPECT_EQ(WeaponExhibitionData::mainExhibition().size(), 13u) << "eleven, and the two practice guns";
    for (const int id : {40, 41, 43, 44, 45, 47, 42, 46, 35, 48, 49}) {
        const ModelData d = WeaponExhibitionData::GetModelData(id, Type::MainPanelExhibition);
        ExpectVec(d.postion, glm::vec3(1.0f), std::to_string(id));
        ExpectVec(d.scale, glm::vec3(1.0f), std::to_string(id));
    }
    // The practice hub's own guns stand in both tables.
    EXPECT_GT(WeaponExhibitionData::GetModelData(101, Type::MainPanelExhibition).scale.x, 0.0f);
    // A miss returns a zero scale, so a positive x proves that the entry exists without fixing its
    // value here.
    EXPECT_GT(WeaponExhibitionData::GetModelData(102, Type::MainPanelBuy).scale.x, 0.0f);
}

// A failed lookup still returns a usable struct, and the zero scale and the log line are what tell
// it from a hit. The third row asks for weapon 41, which the buy table does hold, so that miss
// comes from the type alone; 7 is printed as a number where the other rows print the type's name.
TEST_F(WeaponExhibitionDataTest, AMissIsOneErrorLineAndThreeZeroVectors) {
    struct Case {
        int id;
        Type type;
        const char* line;
    };
    const Case cases[] = {
        {50, Type::MainPanelBuy, "Model data error:weaponId:50::MainPanelBuy"},
        {50, Type::MainPanelExhibition, "Model data error:weaponId:50::MainPanelExhibition"},
        {41, static_cast<Type>(7), "Model data error:weaponId:41::7"},
    };
    for (const Case& c : cases) {
        // Clears the earlier rows' lines, so the count of 1 belongs to this lookup only.
        ClearLog();
        const ModelData d = WeaponExhibitionData::GetModelData(c.id, c.type);
        EXPECT_EQ(CountLog(c.line, km::LogLevel::Error), 1) << c.line;
        ExpectVec(d.postion, glm::vec3(0.0f), c.line);
        ExpectVec(d.rotation, glm::vec3(0.0f), c.line);
        ExpectVec(d.scale, glm::vec3(0.0f), c.line);
    }
}

// The cell on its template, owned by a hub that is never started (only its current weapon is
// read); machine gun 101 is the weapon under upgrade.
class WeaponAttributeItemTest : public WeaponTest {
protected:
    // The argument 1 is not a weapon id; the assertion checks that it makes 101 the weapon under
    // upgrade, which the tests below rely on.
    void SetUp() override {
        WeaponTest::SetUp();
        BestLevel(3);
        Player().SetCurUpgradeWeapon(1);
        ASSERT_TRUE(Player().IsUpgradeWeapon(101));
        km::GameObject* hubObj = km::GameObject::Create("Hub");
        // Deactivated before the component is added, so that the hub does not start on a later
        // Step.
        hubObj->SetActive(false);
        hub_ = hubObj->AddComponent<PracticeMainPanel>()->GetHandleAs<PracticeMainPanel>();
        hub_.Get()->curWeapon = Tables().GetWeaponByid(101);
    }
    // These three are static and would carry over: a watched advert turns upgradeAdEnable off,
    // uiTips points at an object of this test, and the clock may be fixed to a chosen day.
    void TearDown() override {
        UIManager::upgradeAdEnable = true;
        UIManager::uiTips = {};
        corvane::DateText::Reset();
        WeaponTest::TearDown();
    }
    static corvane::Player& Player() { return corvane::Player::instance(); }
    // Returns null when the template or its component is missing, so callers assert on the result.
    // The hub is handed over before the Step, so the cell already has it in its first frame.
    WeaponAttributeItem* Open(bool withHub = true) {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/Dungeon/WeaponAttributeItem");
        WeaponAttributeItem* cell = obj ? obj->GetComponent<WeaponAttributeItem>() : nullptr;
        if (!cell) return nullptr;
        if (withHub) cell->praMainPanel = hub_;
        Step();
        return cell;
    }
    static bool Shown(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    static bool Attention(WeaponAttributeItem* cell) {
        return cell->btnAnimation.Get()->IsPlaying(WeaponAttributeItem::kAdBtnAnimation);
    }
    // The facade over the local SDK, initialised; and the shared toast.
    void StartAds(localsdk::Fill fill) {
        // The order matters: the local SDK is installed with its fill result before the proxy is
        // initialised, and AdManager comes last, on top of both. Initialisation takes some frames,
        // so up to 120 are stepped before the assertion decides.
        localsdk::Settings settings;
        settings.fillRewarded = {fill};
        settings.loadDelay = 0.1;
        localsdk::LocalSdk::Install(settings);
        RaveltProxy::Init();
        km::GameObject* global = km::GameObject::Create("Global");
        global->AddComponent<AdManager>();
        for (int i = 0; i < 120 && !AdManager::IsInitialized(); ++i)
            Step();
        ASSERT_TRUE(AdManager::IsInitialized());
        // The toast and its text share one object. The no-fill path reaches it through
        // UIManager::uiTips, where the test later reads the words.
        km::GameObject* toast = km::GameObject::Create("UITips");
        UITips* tips = toast->AddComponent<UITips>();
        tips->tipWords = toast->AddComponent<km::Text>()->GetHandleAs<km::Text>();
        UIManager::uiTips = tips->GetHandleAs<UITips>();
    }
    // Steps until the advert is over, for at most 480 frames. It returns silently in either case,
    // so the caller checks the outcome.
    static void WaitOver(WeaponAttributeItem* cell) {
        for (int i = 0; i < 60 * 8 && cell->isAdPaly(); ++i)
            Step();
    }
    // Counts trace lines that contain the text anywhere. The trace grows through the test, so
    // callers clear it just before the action they measure.
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.find(line) != std::string::npos) ++n;
        return n;
    }

    km::Handle<PracticeMainPanel> hub_;
};

TEST_F(WeaponAttributeItemTest, TheAdvertButtonShowsOnlyWhileTheHubsWeaponIsTheOneUnderUpgrade) {
    struct Case {
        const char* what;
        bool withHub;
        int curWeapon;  // 0: none
        bool swaps;
    };
    // Each of the first three rows breaks one condition and the last meets them all. In the first
    // row the hub does hold 101, but the cell is not given the hub.
    const Case cases[] = {{"no hub", false, 101, false},
                          {"no current weapon", true, 0, false},
                          {"another weapon", true, 102, false},
                          {"the weapon under upgrade", true, 101, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub_.Get()->curWeapon = c.curWeapon ? Tables().GetWeaponByid(c.curWeapon) : nullptr;
        WeaponAttributeItem* cell = Open(c.withHub);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->btnAd.Get(), nullptr) << "found under the advert group";
        // The advert button is requested in every row; where a condition fails the request is
        // ignored and the upgrade button stays, so exactly one of the two is shown.
        cell->OnSetAdState(true);
        EXPECT_EQ(Shown(cell->go_btn_Ad), c.swaps);
        EXPECT_EQ(Shown(cell->go_btn_Upgrade), !c.swaps);
        EXPECT_EQ(cell->isShowAdBtn, c.swaps);
        km::GameObject::Destroy(cell->GetGameObject());
        // Destroy takes effect with the frame, so one is stepped before the next row opens its
        // cell.
        Step();
    }
}

TEST_F(WeaponAttributeItemTest, TheAttentionClipRestartsAfterALittleOverItsTimerAndStopsOnHiding) {
    WeaponAttributeItem* cell = Open();
    ASSERT_NE(cell, nullptr);
    ASSERT_FLOAT_EQ(cell->timer, 3.0f);
    cell->OnSetAdState(true);
    // The checks need a clip shorter than 1 s: started just after 3 s, it is over before about 4
    // s, well ahead of the check at 5.95 s.
    const float clip = cell->btnAnimation.Get()->GetStateLength(WeaponAttributeItem::kAdBtnAnimation);
    ASSERT_GT(clip, 0.0f);
    ASSERT_LT(clip, 1.0f);
    // Shown at 0: the clip restarts once the count passes 3 s, and again 3 s after that.
    Seconds(2.95);
    EXPECT_FALSE(Attention(cell)) << "not within the timer";
    Seconds(0.1);
    EXPECT_TRUE(Attention(cell)) << "at 3.05 s";
    Seconds(clip);
    EXPECT_FALSE(Attention(cell)) << "the clip plays once";
    // Subtracting the clip's length brings the total to 5.95 s whatever that length is. The last
    // wait is 0.15 s, not 0.1 s, because each restart falls on the first frame past 3 s and the
    // second one adds its overshoot to the first.
    Seconds(5.95 - 3.05 - clip);
    EXPECT_FALSE(Attention(cell)) << "at 5.95 s";
    Seconds(0.15);
    EXPECT_TRUE(Attention(cell)) << "at 6.1 s";
    // The clip is playing at this moment, so the check after it shows that hiding really stops it.
    cell->OnSetAdState(false);
    EXPECT_FALSE(Shown(cell->go_btn_Ad));
    EXPECT_TRUE(Shown(cell->go_btn_Upgrade));
    EXPECT_FLOAT_EQ(cell->curTime, 0.0f);
    EXPECT_FALSE(Attention(cell)) << "hiding stops it";
    Seconds(5);
    EXPECT_FALSE(Attention(cell)) << "hidden: no replay";
    cell->OnSetAdState(true);
    Seconds(2.95);
    EXPECT_FALSE(Attention(cell)) << "the count starts again from 0";
}

TEST_F(WeaponAttributeItemTest, AWatchedAdvertStoresTodayAndOneMoreThanTheStoredCountAndHidesTheButton) {
    StartAds(localsdk::Fill::Fill);
    // Fixes today to the day after the stored one. The stored count of 4 must still become 5; a
    // count restarted for the new day would give 1.
    corvane::DateText::SetClock([] { return std::chrono::sys_days{std::chrono::year{2026} / 3 / 9}; });
    Player().SetTodayTime("2026-03-08");
    Player().SetTodayUpgradeAdCount(4);
    WeaponAttributeItem* cell = Open();
    ASSERT_NE(cell, nullptr);
    cell->OnSetAdState(true);
    const int32_t properties = Player().GetWeaponProperty(PropertyOrder::First);
    ClearTrace();
    ASSERT_TRUE(cell->btnAd.Get()->Press());
    // No frame has been stepped since the press, so the spinner replaces the play mark within the
    // press itself.
    EXPECT_TRUE(Shown(cell->goLoading));
    EXPECT_FALSE(Shown(cell->goPlay));
    EXPECT_TRUE(cell->isAdPaly());
    WaitOver(cell);
    EXPECT_FALSE(UIManager::upgradeAdEnable);
    EXPECT_EQ(Player().TodayTime(), "2026-03-09");
    EXPECT_EQ(Player().TodayUpgradeAdCount(), 5) << "from the stored count, not reset";
    EXPECT_FALSE(Shown(cell->go_btn_Ad));
    EXPECT_TRUE(Shown(cell->go_btn_Upgrade));
    EXPECT_FALSE(Shown(cell->goLoading));
    EXPECT_TRUE(Shown(cell->goPlay));
    EXPECT_EQ(Count("analytics EVT_RWD_CS_LEVELUP"), 1);
    EXPECT_EQ(Player().GetWeaponProperty(PropertyOrder::First), properties) << "no property changes";
}

// Without a fill nothing is granted: the count stays 2, no analytics line is written and the
// advert button stays shown and usable, so the player can try again.
TEST_F(WeaponAttributeItemTest, NoFillShowsTheSharedToastAndTheButtonIsOnAgain) {
    StartAds(localsdk::Fill::NoFill);
    Player().SetTodayUpgradeAdCount(2);
    WeaponAttributeItem* cell = Open();
    ASSERT_NE(cell, nullptr);
    cell->OnSetAdState(true);
    ClearTrace();
    ASSERT_TRUE(cell->btnAd.Get()->Press());
    EXPECT_FALSE(cell->btnAd.Get()->interactable);
    WaitOver(cell);
    EXPECT_FALSE(cell->isAdPaly());
    EXPECT_TRUE(cell->btnAd.Get()->interactable);
    EXPECT_TRUE(Shown(cell->goPlay));
    EXPECT_FALSE(Shown(cell->goLoading));
    EXPECT_EQ(UIManager::uiTips.Get()->tipWords.Get()->GetText(), RewardedAdButton::kNoAdText);
    EXPECT_TRUE(UIManager::upgradeAdEnable);
    EXPECT_EQ(Player().TodayUpgradeAdCount(), 2);
    EXPECT_TRUE(Shown(cell->go_btn_Ad));
    EXPECT_EQ(Count("analytics EVT_RWD_CS_LEVELUP"), 0);
}

// Calls OnClickAd directly, so the button's own interactable state plays no part. The first half
// runs before StartAds, when there is no AdManager; the second has one, and only the visible
// spinner holds the step back.
TEST_F(WeaponAttributeItemTest, TheAdvertStepDoesNothingWithoutTheFacadeOrWhileItsSpinnerShows) {
    {
        WeaponAttributeItem* cell = Open();
        ASSERT_NE(cell, nullptr);
        cell->OnSetAdState(true);
        ClearTrace();
        cell->OnClickAd();
        EXPECT_FALSE(Shown(cell->goLoading)) << "no facade";
        EXPECT_FALSE(cell->isAdPaly());
        km::GameObject::Destroy(cell->GetGameObject());
        Step();
    }
    StartAds(localsdk::Fill::Fill);
    WeaponAttributeItem* cell = Open();
    ASSERT_NE(cell, nullptr);
    cell->OnSetAdState(true);
    cell->goLoading.Get()->SetActive(true);
    ClearTrace();
    cell->OnClickAd();
    // Far longer than the 0.1 s load delay, so an advert that had been started would have left its
    // line in the trace.
    Seconds(6);
    EXPECT_EQ(Count("sdk showRewardedAd"), 0);
    EXPECT_TRUE(UIManager::upgradeAdEnable);
    EXPECT_TRUE(cell->btnAd.Get()->interactable);
}

TEST_F(WeaponAttributeItemTest, TheTipHidesAndTheButtonGreysAndNothingCosts) {
    Player().SetWeaponProperty(PropertyOrder::Third, 4);
    WeaponAttributeItem* cell = Open();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(Shown(cell->tip));
    // The cell opens with its tip shown; the order is set afterwards, so the refresh has to be
    // called by hand to read the third property, stored as 4.
    cell->properOrder = PropertyOrder::Third;
    cell->RefreshTipState();
    EXPECT_FALSE(Shown(cell->tip));
    EXPECT_EQ(cell->btnImg.Get()->GetSprite(), cell->btnBgGray);
    // Rules out that the comparison above passed because both sprites were null.
    ASSERT_NE(cell->btnBgGray, nullptr);
    // The colour is stored from 0 to 1, so it is scaled back to 0 to 255 for the checks; 164 is
    // stored as about 0.643.
    const glm::vec4 grey = cell->btnArrow.Get()->color * 255.0f;
    EXPECT_NEAR(grey.x, 164.0f, 1e-3f);
    EXPECT_NEAR(grey.y, 164.0f, 1e-3f);
    EXPECT_NEAR(grey.z, 180.0f, 1e-3f);
    EXPECT_NEAR(grey.w, 255.0f, 1e-3f);
    EXPECT_EQ(cell->GetCostGoldNumber(), 0);
    EXPECT_EQ(cell->GetUpgradeCost(), 0);
    EXPECT_FALSE(cell->GetCostTipState());
}

}  // namespace
}  // namespace weapontest
