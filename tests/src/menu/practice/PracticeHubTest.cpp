// The practice hub on a test scene with "CameraShop": the carousel's pages and arrows, a ray press
// on an arrow, buying and equipping, the guide finger, Back to the menu and a weapon without a
// model; and the practice result panel's menu buttons and double-reward ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "frame/res/UnPackTemplates.h"
#include "localsdk/SdkSettings.h"
#include "menu/practice/CsGameView.h"
#include "menu/practice/OnShopBuy.h"
#include "menu/practice/PraBattleResultPanel.h"
#include "menu/practice/PracticeMainPanel.h"
#include "services/ads/AdManager.h"
#include "services/bridge/RaveltProxy.h"
#include "src/frame/FrameFixture.h"
#include "src/ui/UiStateFixture.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIManager.h"
#include "ui/list/ScrollView3DUtil.h"

namespace {

using corvane::data::WeaponState;

// Opens the practice panels in a headless scene, presses their buttons as a player would and
// compares widgets, player state and trace lines with what should follow. The base fixture
// prepares the camera, the weapon tables and the hub; a derived one adds a local ad service and
// opens the result panel through CsGameView. Tables and player state have to be set before the hub
// opens, because its pages are built from them. Time moves only through Step, so a check after a
// tween, a removal or an ad answer needs enough frames before it.
class PracticeHubTest : public uitest::UiStateTest {
protected:
    // The base set-up comes first. The camera must exist before a hub is opened, since the hub
    // finds it by the name "CameraShop", and its near plane of 0.01 suits a carousel whose models
    // stand only fractions of a unit apart.
    void SetUp() override {
        UiStateTest::SetUp();
        SetMaxLevel(1);
        km::GameObject::Create("CameraShop")->AddComponent<km::Camera>()->nearClipPlane = 0.01f;
    }
    static corvane::Player& Player() { return corvane::Player::instance(); }
    // The practice machine guns 101 (in use) and 102 of the built tables; the upgrade at `order`.
    static void Guns(int order, int dollars) {
        // The tables go out before the player's weapon is set from them. Order 1 leaves 102
        // locked, while order 2 makes it the gun on offer, for 150 dollars.
        frametest::PublishBuiltTables();
        Player().SetWeaponInUse(101);
        Player().SetCurUpgradeWeapon(order);
        Player().SetDollars(dollars);
    }
    // Returns null when the template cannot be instantiated, so callers assert on it first. The
    // extra frame lets the hub set itself up before a test reads it, and it counts towards timings
    // measured after opening.
    PracticeMainPanel* Open() {
        km::GameObject* obj = UnPackTemplates::Instantiate(PracticeMainPanel::kPath);
        if (!obj) return nullptr;
        Step();
        return obj->GetComponent<PracticeMainPanel>();
    }
    // A handle whose object is gone counts as not shown, so a false result does not tell hidden
    // from destroyed. An inactive parent hides the object too.
    static bool Shown(const km::Handle<km::GameObject>& o) {
        return o.Get() && o.Get()->IsActiveInHierarchy();
    }
    static bool Shown(const km::Handle<km::Button>& b) {
        return b.Get() && b.Get()->GetGameObject()->IsActiveInHierarchy();
    }
    static ScrollView3DUtil* Scroll(PracticeMainPanel* hub) { return hub->scrollView3D.Get(); }
    // Steps one page and waits for its tween.
    static void Page(PracticeMainPanel* hub, bool right) {
        right ? Scroll(hub)->MoveRight() : Scroll(hub)->MoveLeft();
        Step(30);
    }
    // The first word picks the trace channel, then lines containing the whole text are counted.
    // "battle load 4" looks through the "battle" lines and would match "battle load 40" as well.
    // Text without a space serves as both channel and search text.
    int Count(std::string_view line) const {
        int n = 0;
        for (const std::string& l : TraceLines(line.substr(0, line.find(' '))))
            if (l.find(std::string(line)) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(PracticeHubTest, PageZeroShowsTheAttributesOfTheGunInUseAndPageOneTheLock) {
    Guns(1, 0);
    PracticeMainPanel* hub = Open();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->mCamera.Get(), km::GameObject::Find("CameraShop")->GetComponent<km::Camera>());
    EXPECT_EQ(hub->curLevel.Get()->GetText(), "1");
    EXPECT_EQ(hub->weaponList, (std::vector<int32_t>{101, 102}));
    ASSERT_EQ(hub->weaponModelList.size(), 2u);
    EXPECT_EQ(Scroll(hub)->CurIndex, 0);
    EXPECT_EQ(hub->attributeItemArray.size(), 4u);

    // The arrows are sprites in the scene, pressed by a ray against their box collider, so a
    // disabled collider is what makes one unusable; the half alpha is just its look.
    struct Arrow {
        km::SpriteRenderer* r;
        bool Usable() const { return r->GetGameObject()->GetComponent<km::BoxCollider>()->IsEnabled(); }
        float Alpha() const { return r->GetColor().w; }
    };
    const Arrow left{hub->btn_left.Get()}, right{hub->btn_right.Get()};
    ASSERT_NE(left.r, nullptr);
    ASSERT_NE(right.r, nullptr);
    // With two guns each page is an end of the carousel: page 0 has nothing to its left and page 1
    // nothing to its right. The rows must stay in this order, as the loop reaches page 1 by a
    // single step from page 0.
    struct Expect {
        int page;
        bool attributes, lock;
        const char* name;
        bool leftUsable, rightUsable;
    } pages[] = {{0, true, false, "Thresher M101", false, true},
                 {1, false, true, "Thresher M102", true, false}};
    for (const Expect& e : pages) {
        SCOPED_TRACE(e.page);
        if (e.page == 1) Page(hub, true);
        EXPECT_EQ(Shown(hub->goProperty), e.attributes);
        EXPECT_EQ(Shown(hub->btnLock), e.lock);
        EXPECT_EQ(Shown(hub->goBtn), e.lock);
        EXPECT_EQ(hub->weaponName.Get()->GetText(), e.name);
        EXPECT_EQ(left.Usable(), e.leftUsable);
        EXPECT_FLOAT_EQ(left.Alpha(), e.leftUsable ? 1.0f : 0.5f);
        EXPECT_EQ(right.Usable(), e.rightUsable);
        EXPECT_FLOAT_EQ(right.Alpha(), e.rightUsable ? 1.0f : 0.5f);
    }
    // Read while page 1 still shows, so this is the price of 102.
    EXPECT_EQ(hub->curWepaonPrice.Get()->GetText(), "150");
    // The model shown before sank and shrank; the new one rose to full size.
    km::Transform& first = hub->weaponModelList[0].Get()->GetTransform();
    km::Transform& second = hub->weaponModelList[1].Get()->GetTransform();
    EXPECT_NEAR(first.GetLocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(first.GetLocalPosition().y, -0.03f, 1e-4f);
    EXPECT_NEAR(second.GetLocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(second.GetLocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(PracticeHubTest, APressOnTheRightArrowThroughTheHubsCameraStepsOnePage) {
    Guns(1, 0);
    PracticeMainPanel* hub = Open();
    ASSERT_NE(hub, nullptr);
    km::Camera* cam = hub->mCamera.Get();
    // Projecting the arrow with the hub's own camera gives the screen point whose ray leads back
    // to it, wherever the template places the arrow.
    const glm::vec3 at = cam->WorldToScreenPoint(hub->btn_right.Get()->GetTransform().GetPosition());
    km::InputFrame press;
    press.touches.push_back(km::Touch{0, km::TouchPhase::Began, {at.x, at.y}});
    km::Input::BeginFrame(press);
    Step();
    // An empty frame replaces the touch, so the press lasts one frame and is not repeated during
    // the 20 frames the tween gets.
    km::Input::BeginFrame({});
    Step(20);
    EXPECT_EQ(Scroll(hub)->CurIndex, 1);
    EXPECT_EQ(hub->preIndex, 1);
}

TEST_F(PracticeHubTest, BuyingWithExactlyThePriceOwnsEquipsAndPresentsTheGun) {
    Guns(2, 149);
    PracticeMainPanel* hub = Open();
    ASSERT_NE(hub, nullptr);
    Page(hub, true);
    ASSERT_TRUE(Shown(hub->btnPurchase)) << "102 is being upgraded and not yet bought";
    EXPECT_FALSE(Shown(hub->btnEquip));
    // A refused purchase returns null and leaves dollars and equipped gun as they were, which the
    // next two checks confirm.
    EXPECT_EQ(hub->OnClickPurchase(), nullptr) << "one dollar short";
    EXPECT_EQ(Player().dollars(), 149);
    EXPECT_EQ(Player().GetWeaponInUseCS(), 101);

    // Exactly the price is enough: 150 - 150 leaves 0. The checks after the press run without a
    // frame in between, so paying, equipping and refreshing the labels happen within the press
    // itself.
    Player().SetDollars(150);
    hub->btnPurchase.Get()->Press();
    EXPECT_EQ(Player().dollars(), 0);
    EXPECT_EQ(Player().GetWeaponState(), WeaponState::Own);
    EXPECT_EQ(Player().GetWeaponInUseCS(), 102);
    EXPECT_EQ(hub->coins.Get()->GetText(), "0");
    EXPECT_TRUE(Shown(hub->goProperty));
    km::GameObject* panel = km::GameObject::Find("OnPurchaseSuccess(Clone)");
    ASSERT_NE(panel, nullptr);
    OnShopBuy* bought = panel->GetComponent<OnShopBuy>();
    EXPECT_EQ(bought->weaponName.Get()->GetText(), "Thresher M102");
    EXPECT_NE(bought->goWeapon.Get(), nullptr);
    EXPECT_FALSE(hub->weaponModelList[1].Get()->IsActiveSelf()) << "the carousel hides";

    // The purchase panel gets one frame before its button is pressed, and the next Step lets its
    // removal take effect before the search by name.
    Step();
    bought->btnContinue.Get()->Press();
    Step();
    EXPECT_EQ(km::GameObject::Find("OnPurchaseSuccess(Clone)"), nullptr);
    EXPECT_TRUE(hub->weaponModelList[1].Get()->IsActiveSelf());
    EXPECT_TRUE(hub->btn_right.Get()->GetGameObject()->IsActiveSelf());
}

TEST_F(PracticeHubTest, TheFingerComesAfterTheEnterClipAtTheArrowWhenTheNextGunIsAffordable) {
    // The finger points at the arrow only if the next gun is on offer and can be paid for. 150
    // dollars at order 2 meet both, 149 are one short, and at order 1 even 10000 do not help
    // because 102 is still locked.
    struct Case {
        int order;
        int dollars;
        bool atArrow;
    } cases[] = {{2, 150, true}, {2, 149, false}, {1, 10000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dollars);
        Guns(c.order, c.dollars);
        // Set again on each pass, before opening, because showing the finger resets the state to
        // None.
        Player().SetGuideState(corvane::data::Guide::Finger_Enter);
        PracticeMainPanel* hub = Open();
        ASSERT_NE(hub, nullptr);
        // Taking a frame as 1/60 s, opening plus 25 frames is about 0.43 s, still inside the clip;
        // ten more make 0.6 s and are past it.
        Step(25);
        EXPECT_EQ(hub->mFinger.Get(), nullptr) << "not before the clip's 0.5 s";
        Step(10);
        km::GameObject* finger = hub->mFinger.Get();
        ASSERT_NE(finger, nullptr);
        // The handle turns null once the object is destroyed, while the raw pointer would dangle,
        // so the check after ChangeGuide has to go through it.
        const km::Handle<km::GameObject> oldFinger = finger->GetHandle();
        EXPECT_EQ(Player().GetGuideState(), corvane::data::Guide::None);
        km::Transform* parent = finger->GetTransform().GetParent();
        EXPECT_EQ(parent,
                  c.atArrow ? &hub->goProperty.Get()->GetTransform() : &hub->btnEnter.Get()->GetTransform());
        // The scale of -1 mirrors the finger when it points at the arrow.
        EXPECT_FLOAT_EQ(finger->GetTransform().GetLocalScale().x, c.atArrow ? -1.0f : 1.0f);

        hub->ChangeGuide();
        Step();
        EXPECT_EQ(oldFinger.Get(), nullptr) << "the old finger is gone";
        ASSERT_NE(hub->mFinger.Get(), nullptr) << "and one shows again";
        hub->btnEnter.Get()->Press();
        Step();
        EXPECT_EQ(hub->mFinger.Get(), nullptr);
        // The carousel root is an object apart from the hub and has to be destroyed as well, or it
        // would remain for the next pass. It is fetched through the hub, so it goes first.
        km::GameObject::Destroy(hub->WeaponPoint());
        km::GameObject::Destroy(hub->GetGameObject());
        Step();
    }
    // One event for each of the three passes; the trace is not cleared between them.
    EXPECT_EQ(Count("event ENTER_LEVEL_CS"), 3);
}

TEST_F(PracticeHubTest, BackOpensTheMenuAndTheHubAndItsCarouselAreGone) {
    Guns(1, 0);
    PracticeMainPanel* hub = Open();
    ASSERT_NE(hub, nullptr);
    // Drops what opening the hub traced, so the counts below belong to the Back press.
    ClearTrace();
    hub->btn_Back.Get()->Press();
    Step();
    EXPECT_EQ(Count("ui open GameRootNew(Clone)"), 1);
    EXPECT_EQ(Count("notify ready"), 1);
    EXPECT_EQ(km::GameObject::Find("PracticeMainPanelVertical(Clone)"), nullptr);
    EXPECT_EQ(km::GameObject::Find("WeaponPoint(Clone)"), nullptr);
}

TEST_F(PracticeHubTest, AGunWithoutAModelLogsAndTheOthersCloseUp) {
    auto gun = [&](int id, int order, const char* name, int price) {
        corvane::WeaponDefine& row = AddWeapon(id, order);
        row.weaponType = 3;
        row.name = name;
        row.price = price;
    };
    // Gun 103 sits between the other two by order, not by id, so its missing model falls in the
    // middle of the carousel.
    gun(101, 1, "Thresher M101", 4000);
    gun(103, 2, "Unbuilt", 500);
    gun(102, 3, "Thresher M102", 150);
    Publish();
    Player().SetWeaponInUse(101);
    Player().SetCurUpgradeWeapon(1);
    ClearLog();
    PracticeMainPanel* hub = Open();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(CountLog("can not found weapon model103"), 1);
    // Three guns but two models: from here on a model's index is not its page number, as 102 is
    // model 1 on page 2.
    ASSERT_EQ(hub->weaponModelList.size(), 2u);
    EXPECT_EQ(hub->weaponModelList[1].Get()->GetName(), "Thresher M102(Clone)");
    // 102 takes the place right after the first model, with no gap left for 103.
    EXPECT_NEAR(hub->weaponModelList[1].Get()->GetTransform().GetLocalPosition().x, 0.22f, 1e-5f);
    EXPECT_EQ(Scroll(hub)->MaxIndex, 2) << "every gun keeps its page";
    // The first step lands on the page of 103, which has no model, and the second on 102.
    Page(hub, true);
    Page(hub, true);
    EXPECT_EQ(Scroll(hub)->CurIndex, 2);
    EXPECT_EQ(hub->weaponName.Get()->GetText(), "Thresher M102");
}

TEST_F(PracticeHubTest, ThePracticeEntryAsksForAnActualCombatBattleOnlyWhileTheGuardIsOpen) {
    frametest::PublishBuiltTables();
    // The guard is shared static state, so it is opened here in case something earlier left it
    // taken, and again at the end for the tests that follow.
    PrventMultipleCall::reset();
    CsGameView* view = km::GameObject::Create("CsView")->AddComponent<CsGameView>();
    ASSERT_NE(view->pProxy, nullptr);
    ClearTrace();
    view->DoJobPractice(3);
    Step(30);
    EXPECT_EQ(view->pProxy->param().gameType, GameType::ActualCombat);
    EXPECT_EQ(view->pProxy->param().choosenFieldID, 3);
    EXPECT_EQ(Count("battle load 3 1 False"), 1);
    EXPECT_EQ(km::GameObject::Find("ShootRoot(Clone)"), nullptr) << "the loader loads no such battle";

    // Behind a taken guard the entry changes nothing.
    EXPECT_FALSE(PrventMultipleCall::entry()) << "the loader released it";
    // Writes a different game type as a marker. DoJobPractice(4) would overwrite it with
    // ActualCombat if it got past the guard, which the entry() call above has just taken.
    view->pProxy->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    view->DoJobPractice(4);
    EXPECT_EQ(view->pProxy->param().gameType, GameType::TargetPractice);
    EXPECT_EQ(Count("battle load 4"), 0);
    PrventMultipleCall::reset();
}

// ---- the practice result panel ----

class PraResultTest : public PracticeHubTest {
protected:
    // Has to return void, because ASSERT_TRUE leaves the function with a plain return. The local
    // service is installed before the proxy and the ad manager start, so they find its settings in
    // place. The delay is in seconds.
    void StartAds(localsdk::Fill fill, double loadDelay = 0.1) {
        localsdk::Settings settings;
        settings.fillRewarded = {fill};
        settings.loadDelay = loadDelay;
        localsdk::LocalSdk::Install(settings);
        RaveltProxy::Init();
        km::GameObject* global = km::GameObject::Create("Global");
        // The managers live on an object that outlasts scene loads.
        km::SceneManager::KeepAcrossLoads(global);
        global->AddComponent<AdManager>();
        global->AddComponent<UIManager>();
        // Waits for at most 120 frames and stops as soon as the manager is ready. The 30 frames
        // afterwards give an ad with the default delay of 0.1 s, about 6 frames, time to load.
        for (int i = 0; i < 120 && !AdManager::IsInitialized(); ++i)
            Step();
        ASSERT_TRUE(AdManager::IsInitialized());
        Step(30);
    }
    // Opens the panel the way a finished battle does, through the view, and polls up to ten frames
    // for it to appear. Returns null if it does not, so callers assert on the result.
    PraBattleResultPanel* OpenResult(int sumCoins) {
        km::GameObject* viewObj = km::GameObject::Create("CsView");
        CsGameView* view = viewObj->AddComponent<CsGameView>();
        view->showWinOrlose(view->pProxy, nullptr);
        for (int i = 0; i < 10 && !km::GameObject::Find("BattleResultPanelVertical(Clone)"); ++i)
            Step();
        km::GameObject* obj = km::GameObject::Find("BattleResultPanelVertical(Clone)");
        if (!obj) return nullptr;
        PraBattleResultPanel* panel = obj->GetComponent<PraBattleResultPanel>();
        EXPECT_EQ(panel->csView.Get(), view);
        // Set by hand, as the amount the double-reward ad pays out again.
        panel->sumCoins = sumCoins;
        Step();
        // Nothing fills the panel: the test shows both button groups as a result would.
        panel->goBtnSuccess.Get()->SetActive(true);
        panel->goBtnFail.Get()->SetActive(true);
        return panel;
    }
    // Returns when the loading sign goes off or after 480 frames, about 8 s, without reporting
    // which, so a caller that cares has to check the sign itself.
    static void WaitOver(PraBattleResultPanel* panel, int frames = 60 * 8) {
        for (int i = 0; i < frames && panel->goLoading.Get()->IsActiveSelf(); ++i)
            Step();
    }
};

// Each menu button on a fresh result panel: the three ways back send "ready" and close it,
// the replay button keeps it.
class PraResultButtonTest : public PraResultTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PraResultButtonTest, MenuButtonsSendReadyAndTheReplayStaysPut) {
    frametest::PublishBuiltTables();
    const std::string which = GetParam();
    PraBattleResultPanel* panel = OpenResult(0);
    ASSERT_NE(panel, nullptr);
    // A fresh panel shows no win and keeps its ad button off until a result turns it on.
    EXPECT_FALSE(panel->go_Win.Get()->IsActiveSelf());
    EXPECT_FALSE(panel->btn_AD.Get()->interactable);
    if (which == "btnNextNoAD") panel->goNoAd.Get()->SetActive(true);  // a result without an ad shows it
    // A name not listed here falls through to the replay button, so a new parameter needs its own
    // branch.
    km::Button* b = which == "btn_next"        ? panel->btn_next.Get()
                    : which == "btnNextNoAD"   ? panel->btnNextNoAD.Get()
                    : which == "btn_next_fail" ? panel->btn_next_fail.Get()
                                               : panel->btn_replay.Get();
    // Cleared after opening, so a "ready" counted below comes from the press.
    ClearTrace();
    b->Press();
    Step();
    const bool replay = which == "btn_replay";
    EXPECT_EQ(Count("notify ready"), replay ? 0 : 1);
    EXPECT_EQ(km::GameObject::Find("BattleResultPanelVertical(Clone)") != nullptr, replay);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PraResultButtonTest,
                         ::testing::Values("btn_next", "btnNextNoAD", "btn_next_fail", "btn_replay"));

TEST_F(PraResultTest, TheDoubleAdPaysOnceCountsUpAndIsReported) {
    frametest::PublishBuiltTables();
    StartAds(localsdk::Fill::Fill);
    Player().SetDollars(100);
    PraBattleResultPanel* panel = OpenResult(40);
    ASSERT_NE(panel, nullptr);
    // The button starts off, and a real result would enable it; without this the press could not
    // start the ad.
    panel->btn_AD.Get()->interactable = true;
    ClearTrace();
    panel->btn_AD.Get()->Press();
    EXPECT_TRUE(panel->goLoading.Get()->IsActiveSelf());
    EXPECT_FALSE(panel->btn_AD.Get()->interactable);
    // Called directly, since the button is already disabled. If it started a second attempt, the
    // reward could be paid twice: 180 dollars instead of 100 + 40 = 140.
    panel->OnClickAd();  // one attempt at a time
    WaitOver(panel);
    EXPECT_EQ(Player().dollars(), 140);
    EXPECT_TRUE(panel->IsDouble);
    EXPECT_FALSE(panel->btn_AD.Get()->interactable);
    EXPECT_FLOAT_EQ(panel->mImgAd.Get()->color.w, 0.5f);
    EXPECT_EQ(Count("analytics EVT_REWARDEDAD_SUCCESS"), 1);
    EXPECT_EQ(Count("analytics EVT_RWD_CS_DOUBLE_GOLD"), 1);
    // The count-up: 0.1 s of nothing, then 0.5 s from 40 to 80.
    const std::string before = panel->totalCoins.Get()->GetText();
    // Four frames are about 0.07 s, still within the 0.1 s pause, so the text has not moved.
    Step(4);
    EXPECT_EQ(panel->totalCoins.Get()->GetText(), before);
    // Now 24 frames, or 0.4 s: 0.3 s into the count, somewhere between 40 and 80. Another 20
    // frames reach 0.73 s, past the end at 0.6 s.
    Step(20);
    // Plain stoi works because the amounts stay below 1000; it would stop at the comma of a
    // grouped number.
    const int mid = std::stoi(panel->totalCoins.Get()->GetText());
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 80);
    Step(20);
    EXPECT_EQ(panel->totalCoins.Get()->GetText(), "80");
    EXPECT_EQ(Player().dollars(), 140) << "paid once";
    EXPECT_EQ(PraBattleResultPanel::GroupedNumber(1234567), "1,234,567");
    EXPECT_EQ(PraBattleResultPanel::GroupedNumber(999), "999");
}

// The pair holds the answer of the ad service and its load delay in seconds.
class PraResultFailTest : public PraResultTest,
                          public ::testing::WithParamInterface<std::pair<localsdk::Fill, double>> {};

TEST_P(PraResultFailTest, NoFillOrATimeOutLeavesTheButtonUsableAndPaysNothing) {
    frametest::PublishBuiltTables();
    StartAds(GetParam().first, GetParam().second);
    Player().SetDollars(100);
    PraBattleResultPanel* panel = OpenResult(40);
    ASSERT_NE(panel, nullptr);
    panel->btn_AD.Get()->interactable = true;
    panel->btn_AD.Get()->Press();
    ASSERT_TRUE(panel->goLoading.Get()->IsActiveSelf());
    // Both cases must end within the 8 s of WaitOver. With a delay of 20 s the ad would arrive
    // long after that, so the panel has to give up by itself.
    WaitOver(panel);
    EXPECT_FALSE(panel->goLoading.Get()->IsActiveSelf());
    EXPECT_TRUE(panel->btn_AD.Get()->interactable);
    // The play sign is back in place of the loading one, ready for another try.
    EXPECT_TRUE(panel->goPlay.Get()->IsActiveSelf());
    EXPECT_FALSE(panel->IsDouble);
    EXPECT_EQ(Player().dollars(), 100);
}

INSTANTIATE_TEST_SUITE_P(Ads, PraResultFailTest,
                         ::testing::Values(std::make_pair(localsdk::Fill::NoFill, 0.1),
                                           std::make_pair(localsdk::Fill::Fill, 20.0)));

TEST_F(PraResultTest, AnAnswerAfterThePanelIsGoneChangesNothing) {
    frametest::PublishBuiltTables();
    StartAds(localsdk::Fill::Fill);
    Player().SetDollars(100);
    PraBattleResultPanel* panel = OpenResult(40);
    ASSERT_NE(panel, nullptr);
    panel->btn_AD.Get()->interactable = true;
    panel->btn_AD.Get()->Press();
    ClearTrace();
    // Closes the panel while the ad is still under way. The panel pointer must not be used after
    // the next Step, when the object is gone.
    panel->btn_next.Get()->Press();
    EXPECT_EQ(Count("notify ready"), 1);
    // About 8 s, enough for the ad to run its course and answer. With the panel gone the 40 coins
    // are not paid, and no double-gold event is reported.
    Step(60 * 8);
    EXPECT_EQ(Player().dollars(), 100);
    EXPECT_EQ(Count("analytics EVT_RWD_CS_DOUBLE_GOLD"), 0);
}

}  // namespace
