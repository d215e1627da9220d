// The bullet purchase panel from its shipped template (texts, price, buy, too few dollars, close)
// and the stock bar on a test template of ten gauge segments: the catch-up for time away, the
// whole-second countdown, the full look on the frame after the last refill, and weapons whose
// refill speed is 0 or above one bullet a second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/util/CorvaneUtils.h"
#include "src/weapons/WeaponFixture.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/BuyBulletsPanel.h"
#include "weapons/backpack/UIWeaponBulletInfo.h"

namespace weapontest {
namespace {

using corvane::Player;

// A whole number, so whole-second offsets stay exact in Now(); with the offsets used here the sum
// stays below 2147483647, the limit of the int32_t that Now() returns.
constexpr double kStart = 1704067200.0;

// Drives the purchase panel and the stock bar with weapon 82 alone. Two kinds of time are moved
// separately: At() sets the wall clock that refills are measured by, and Step() runs frames, so a
// countdown check sets the clock first and then steps for the bar to notice.
class BulletStockTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty. From then on km::Time owns the clock, and clock_ is good only while that clock
        // stays installed.
        auto clock = std::make_unique<km::FixedWallClock>(kStart, 0, false);
        clock_ = clock.get();
        km::Time::SetWallClock(std::move(clock));
    }
    // Moves the wall clock to `seconds` after the start.
    void At(double seconds) { clock_->Set(kStart + seconds, 0); }
    static int32_t Now() { return corvane::Utils::timestamp(); }

    // Rewrites the one table row of weapon 82 in place, so a reference from an earlier call shows
    // the newest limit and speed. restoreSpeed is in bullets per minute: 2.5 means one every 24
    // seconds. The weapon is also marked as owned and its stock set to `count`, which lets a later
    // call undo a purchase.
    corvane::WeaponDefine& Weapon(int limit, float restoreSpeed, int count) {
        corvane::WeaponDefine& row = *Tables().GetWeaponByid(82);
        row.bulletLimit = limit;
        row.restoreSpeed = restoreSpeed;
        Player::instance().SetWeaponOwn(82);
        Player::instance().SetWeaponBulletCount(82, count);
        return row;
    }
    // Gives null when the template cannot be instantiated or has no panel component, so callers
    // assert on the result before using it. OnInit runs here, before any frame, and the texts can
    // be checked without a Step.
    BuyBulletsPanel* OpenPanel(const corvane::WeaponDefine& row) {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/BuyBulletsPanel");
        BuyBulletsPanel* panel = obj ? obj->GetComponent<BuyBulletsPanel>() : nullptr;
        if (panel) panel->OnInit(row);
        return panel;
    }
    // Builds the bar from a test template whose segment count comes from kSegments. The refs are
    // paths below the root, such as "Time/countDownText", so renaming or moving a child means
    // changing its ref too.
    UIWeaponBulletInfo* OpenBar() {
        std::string points;
        // Produces p0, p1 and so on; the comma goes before each entry except the first, since JSON
        // allows no trailing comma in the "children" array.
        for (int i = 0; i < UIWeaponBulletInfo::kSegments; ++i)
            points += std::string(i ? "," : "") + R"({"name": "p)" + std::to_string(i) +
                      R"(", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
        AddTemplate("Test/BulletBar", R"({"name": "BulletBar", "layer": "UI",
            "components": [{"type": "RectTransform"}, {"type": "UIWeaponBulletInfo", "fields": {
                "btnAdd": {"ref": "btnAdd", "component": "Button"},
                "curBullets": {"ref": "curBullets", "component": "Text"},
                "countDownText": {"ref": "Time/countDownText", "component": "Text"},
                "mTransPoint": {"ref": "Points"}, "transBg": {"ref": "Bg"}, "endPos": {"ref": "End"}}}],
            "children": [
                {"name": "Bg", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Points", "layer": "UI", "components": [{"type": "RectTransform"}], "children": [)" +
                                          points + R"(]},
                {"name": "btnAdd", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"},
                    {"type": "Button"}]},
                {"name": "curBullets", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Time", "layer": "UI", "components": [{"type": "RectTransform"}], "children": [
                    {"name": "countDownText", "layer": "UI", "components": [{"type": "RectTransform"},
                        {"type": "Text"}]}]},
                {"name": "End", "layer": "UI", "components": [{"type": "RectTransform"}]}]})");
        km::GameObject* obj = UnPackTemplates::Instantiate("Test/BulletBar");
        return obj ? obj->GetComponent<UIWeaponBulletInfo>() : nullptr;
    }
    static std::string TextOf(const km::Handle<km::Text>& t) {
        return t.Get() ? t.Get()->GetText() : "<none>";
    }
    // Counts lit segments by each child's own active flag; a full stock gives 10.
    static int Segments(const UIWeaponBulletInfo& bar) {
        km::Transform& t = bar.mTransPoint.Get()->GetTransform();
        int n = 0;
        for (int i = 0; i < t.GetChildCount(); ++i)
            n += t.GetChild(i)->GetGameObject()->IsActiveSelf() ? 1 : 0;
        return n;
    }
    static bool AddShown(const UIWeaponBulletInfo& bar) {
        return bar.btnAdd.Get()->GetGameObject()->IsActiveSelf();
    }

    km::FixedWallClock* clock_ = nullptr;
};

// The interval is 60 / speed: 60 / 2.5 is 24, and 60 / 7 = 8.57 is shown as 9. The expected prices
// are whole amounts per missing bullet, 7 x 83 = 581 and 3 x 333 = 999, and a full stock costs 0.
TEST_F(BulletStockTest, ThePanelAsksForTheMissingBullets) {
    struct Case {
        int limit;
        float speed;
        int count;
        const char* capacity;
        const char* add;
        const char* price;
        const char* every;
    } cases[] = {
        {12, 2.5f, 5, "5/12", "+7", "581", " Get 1 free bullet every 24 seconds"},
        {3, 7.0f, 0, "0/3", "+3", "999", " Get 1 free bullet every 9 seconds"},
        {12, 7.0f, 12, "12/12", "+0", "0", " Get 1 free bullet every 9 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        BuyBulletsPanel* panel = OpenPanel(Weapon(c.limit, c.speed, c.count));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(TextOf(panel->ammoCapacity), c.capacity);
        EXPECT_EQ(TextOf(panel->bulletCountText), c.add);
        EXPECT_EQ(TextOf(panel->priceText), c.price);
        EXPECT_EQ(TextOf(panel->tipOfRestoreSpeed), c.every);
        km::GameObject::DestroyImmediate(panel->GetGameObject());
    }
}

TEST_F(BulletStockTest, BuyingFillsTheStockOnlyWithEnoughDollars) {
    Player& player = Player::instance();
    const corvane::WeaponDefine& row = Weapon(12, 2.5f, 5);
    // One dollar below the price of 581, the closest amount that must still be refused.
    player.SetDollars(580);
    BuyBulletsPanel* panel = OpenPanel(row);
    ASSERT_NE(panel, nullptr);
    // The handle can still be asked after the panel is destroyed, when the raw pointer would
    // dangle.
    const km::Handle<BuyBulletsPanel> handle = panel->GetHandleAs<BuyBulletsPanel>();
    int completed = 0;
    panel->OnComplete = [&] { ++completed; };
    ClearTrace();
    Step(1);
    EXPECT_EQ(CountSound("UI_TURN_OUT"), 1);
    ASSERT_TRUE(panel->btnBuy.Get()->Press());
    // A frame passes so that a panel closing itself would be gone by the check.
    Step(1);
    EXPECT_NE(handle.Get(), nullptr) << "too few dollars: the panel stays";
    EXPECT_EQ(player.dollars(), 580);
    EXPECT_EQ(player.GetWeaponBulletCount(82), 5);
    EXPECT_EQ(CountSound("gun_S686_close"), 0);
    EXPECT_EQ(completed, 0);

    player.SetDollars(600);
    // Moves the clock off the start, so the later check of the restore timestamp compares with the
    // moment of purchase.
    At(42);
    ASSERT_TRUE(panel->btnBuy.Get()->Press());
    EXPECT_EQ(player.dollars(), 19);
    EXPECT_EQ(player.GetWeaponBulletCount(82), 12);
    EXPECT_EQ(player.GetRestoreTimestamp(82), Now());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CountSound("gun_S686_close"), 1);
    km::GameObject* tips = km::GameObject::Find("UIGetTips(Clone)");
    ASSERT_NE(tips, nullptr);
    std::vector<km::Text*> texts;
    tips->GetComponentsInChildren(texts, true);
    bool seven = false;
    for (const km::Text* t : texts)
        seven |= t->GetText() == "+7";
    EXPECT_TRUE(seven) << "the got-item tip shows the bullets bought";
    Step(1);
    EXPECT_EQ(handle.Get(), nullptr);

    // Closing: the button sound and the give-up callback.
    BuyBulletsPanel* again = OpenPanel(Weapon(12, 2.5f, 5));
    ASSERT_NE(again, nullptr);
    int gaveUp = 0;
    again->OnGiveup = [&] { ++gaveUp; };
    // Lets the opening sound play first; the trace is then cleared so that only the close button's
    // sound is counted.
    Step(1);
    ClearTrace();
    ASSERT_TRUE(again->btnClose.Get()->Press());
    EXPECT_EQ(gaveUp, 1);
    EXPECT_EQ(CountSound("UI_BUTTON"), 1);
}

// 0 bullets a minute divides the interval and the price: no price, and buying does nothing.
TEST_F(BulletStockTest, AWeaponThatNeverRefillsIsNotOffered) {
    Player& player = Player::instance();
    // Far more than a refill could cost in the other cases, so a lack of dollars cannot be why the
    // purchase does nothing.
    player.SetDollars(100000);
    BuyBulletsPanel* panel = OpenPanel(Weapon(12, 0.0f, 5));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->priceText), "");
    panel->OnClickBuy();
    EXPECT_EQ(player.dollars(), 100000);
    EXPECT_EQ(player.GetWeaponBulletCount(82), 5);

    UIWeaponBulletInfo* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    player.OnBulletsRestore(82, Now());
    // A long absence: at one bullet a minute it would credit 16 bullets, but at speed 0 the count
    // must stay at 5.
    At(1000);
    bar->OnWeaponChange(WeaponRules::Row(82));
    Step(3);
    EXPECT_EQ(player.GetWeaponBulletCount(82), 5);
    EXPECT_FALSE(bar->isCountDown);
    EXPECT_FALSE(AddShown(*bar));
    bar->OnClickBtnAdd();
    EXPECT_EQ(km::GameObject::Find("BuyBulletsPanel(Clone)"), panel->GetGameObject()) << "no second panel";
}

// The catch-up credits whole unrounded intervals and keeps the part already waited; the
// countdown then counts whole seconds truncated.
TEST_F(BulletStockTest, TheBarCatchesUpAndCountsDown) {
    struct Case {
        float speed;
        int away;
        int added;
        int waited;    // seconds of the next interval already behind
        int interval;  // the countdown's whole-second interval
    } cases[] = {
        {7.0f, 20, 2, 2, 8},  // 60 / 7 = 8.57 s: two bullets, 2.86 s kept
        {1.0f, 150, 2, 30, 60},
        {120.0f, 3, 6, 0, 1},  // half a second each, but the countdown needs a whole second
    };
    Player& player = Player::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const corvane::WeaponDefine& row = Weapon(12, c.speed, 3);
        // Winds the clock back after the previous case, so each absence is measured from the same
        // start.
        At(0);
        player.OnBulletsRestore(82, Now());
        At(c.away);
        UIWeaponBulletInfo* bar = OpenBar();
        ASSERT_NE(bar, nullptr);
        bar->OnWeaponChange(&row);
        EXPECT_EQ(player.GetWeaponBulletCount(82), 3 + c.added);
        // Timestamps are whole seconds: in the first case 20 - 2 x 8.57 leaves 2.86, stored as 2
        // seconds before now.
        EXPECT_EQ(player.GetRestoreTimestamp(82), Now() - c.waited);
        EXPECT_EQ(TextOf(bar->curBullets), std::to_string(3 + c.added) + "/12");
        // Integer division rounds down: 5 of 12 bullets light 50 / 12 = 4 segments, and 9 of 12
        // light 90 / 12 = 7.
        EXPECT_EQ(Segments(*bar), (3 + c.added) * 10 / 12);
        EXPECT_TRUE(bar->isCountDown);
        EXPECT_TRUE(AddShown(*bar));
        Step(2);
        // The cases leave 8 - 2 = 6, 60 - 30 = 30 and 1 - 0 = 1 seconds, so the first shows
        // "00:06". In the last, "one second early" is the same clock reading as the catch-up.
        const int left = c.interval - c.waited;
        EXPECT_EQ(TextOf(bar->countDownText), fmt::format("{:02d}:{:02d}", left / 60, left % 60));
        EXPECT_EQ(player.GetWeaponBulletCount(82), 3 + c.added);
        At(c.away + left - 1);
        Step(2);
        EXPECT_EQ(player.GetWeaponBulletCount(82), 3 + c.added) << "one second early";
        At(c.away + left);
        // Five frames at one clock reading: the first refill moves the timestamp to now, so the
        // following frames find no interval elapsed.
        Step(5);
        EXPECT_EQ(player.GetWeaponBulletCount(82), 4 + c.added) << "one bullet, not one a frame";
        EXPECT_EQ(player.GetRestoreTimestamp(82), Now());
        // Removed at once, so an old bar cannot run during the next case's frames and refill the
        // same weapon's stock.
        km::GameObject::DestroyImmediate(bar->GetGameObject());
    }
}

TEST_F(BulletStockTest, TheLastRefillShowsFullOnTheNextFrame) {
    Player& player = Player::instance();
    // One bullet missing at one a second, so a single refill reaches the limit.
    const corvane::WeaponDefine& row = Weapon(12, 60.0f, 11);
    At(0);
    player.OnBulletsRestore(82, Now());
    UIWeaponBulletInfo* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    bar->OnWeaponChange(&row);
    Step(1);
    EXPECT_NE(TextOf(bar->countDownText), UIWeaponBulletInfo::kFull);
    At(1);
    // On this frame the count and segments are already full, while the text and the add button
    // still have the countdown look; the next Step switches them.
    Step(1);
    EXPECT_EQ(player.GetWeaponBulletCount(82), 12);
    EXPECT_EQ(Segments(*bar), 10);
    EXPECT_NE(TextOf(bar->countDownText), UIWeaponBulletInfo::kFull) << "not yet on the refill's frame";
    EXPECT_TRUE(AddShown(*bar));
    Step(1);
    EXPECT_EQ(TextOf(bar->countDownText), UIWeaponBulletInfo::kFull);
    EXPECT_FLOAT_EQ(bar->transBg.Get()->GetTransform().GetLocalScale().x, 0.8f);
    EXPECT_FALSE(AddShown(*bar));
    EXPECT_FALSE(bar->isCountDown);
    EXPECT_EQ(TextOf(bar->curBullets), "12/12");
}

// The add button opens the panel for the bar's weapon; a purchase shows the full look.
TEST_F(BulletStockTest, TheAddButtonBuysThroughThePanel) {
    Player& player = Player::instance();
    const corvane::WeaponDefine& row = Weapon(12, 2.5f, 5);
    player.SetDollars(1000);
    player.OnBulletsRestore(82, Now());
    UIWeaponBulletInfo* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    bar->OnWeaponChange(&row);
    bar->OnClickBtnAdd();
    km::GameObject* obj = km::GameObject::Find("BuyBulletsPanel(Clone)");
    ASSERT_NE(obj, nullptr);
    BuyBulletsPanel* panel = obj->GetComponent<BuyBulletsPanel>();
    EXPECT_EQ(TextOf(panel->bulletCountText), "+7");
    // No Step follows: the bar must show the full look within the purchase call itself, unlike a
    // timed refill, which needs another frame.
    panel->OnClickBuy();
    EXPECT_EQ(player.dollars(), 1000 - 581);
    EXPECT_EQ(TextOf(bar->countDownText), UIWeaponBulletInfo::kFull);
    EXPECT_EQ(Segments(*bar), 10);
}

}  // namespace
}  // namespace weapontest
