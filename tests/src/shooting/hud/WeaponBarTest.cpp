// The in-battle weapon bar: the offered list, binding an item (refill catch-up, countdown, grade
// letter), the tap table, a refused swap, the pointing hand and the buy-bullets panel's texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/core/Core.h"
#include "frame/util/CorvaneUtils.h"
#include "modes/dungeon/DungonManager.h"
#include "shooting/hud/DynamicWeaponItem.h"
#include "shooting/hud/WeaponSysBattle.h"
#include "shooting/hud/WeaponSystermEnter.h"
#include "src/shooting/ShootingFixture.h"
#include "weapons/backpack/BuyBulletsPanel.h"

namespace shootingtest {
namespace {

using Tap = DynamicWeaponItem::Tap;

// Shares one table set among the tests: rifles 81 to 84, shotgun 61 and level 1, whose weapon type
// is the rifle's. The wall clock is a fixed one, so ages in seconds can be compared exactly.
class WeaponBarTest : public ShootingTest {
protected:
    // The order matters: rows must be in the tables before Publish, and DCore must point at the
    // DataCore before the proxy is fetched through it. Battle comes last because it calls that
    // proxy.
    void SetUp() override {
        ShootingTest::SetUp();
        km::Time::SetWallClock(
            std::make_unique<km::FixedWallClock>(km::FixedWallClock::kDefaultStart, 0, false));
        AddLevel(1, 0);
        for (int id : {81, 82, 83, 84})
            Rifle(id);
        // The one row of another type. It lets a test see that the list filters by weapon type and
        // not by ownership alone.
        auto& shotgun = AddWeapon(61, WeaponType::Shotgun);
        shotgun.bulletLimit = 5;
        shotgun.restoreSpeed = 2;
        Publish();
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
        proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
        Battle(0);
        DungonManager::Instance().IsDungon = false;
    }
    // The dungeon flag and the DCore pointer are global, so they are put back here to keep one
    // test's battle from leaking into the next.
    void TearDown() override {
        DungonManager::Instance().IsDungon = false;
        QelCore::Core::DCore = nullptr;
        ShootingTest::TearDown();
    }
    // A speed of 2 is two bullets a minute, so one bullet takes 60 / 2 = 30 s. The refill times in
    // the tests below are built on that and on the limit of 5.
    corvane::WeaponDefine& Rifle(int id) {
        auto& row = AddWeapon(id, WeaponType::Riflt);
        row.bulletLimit = 5;
        row.restoreSpeed = 2;
        row.grade = 1;
        return row;
    }
    // Gives the published row itself, so a test can change a limit, speed or grade after SetUp.
    // The change has to come before the item is bound.
    corvane::WeaponDefine* Row(int id) { return DataManager::Instance().csvData->GetWeaponByid(id); }
    // Cell 0 starts an ordinary battle; a cell other than 0 makes it a dungeon cell battle, which
    // changes where the offered weapons come from.
    void Battle(int cell) {
        proxy->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, cell);
    }
    static km::Image* Img(km::GameObject* parent, const char* name) {
        km::GameObject* o = km::GameObject::Create(name);
        o->GetTransform().SetParent(&parent->GetTransform(), false);
        return o->AddComponent<km::Image>();
    }
    // The text sits one level below its panel, because the bar switches whole panels on and off.
    // Shown relies on this depth when it looks at the text's parent.
    static km::Text* Txt(km::GameObject* parent, const char* panel) {
        km::GameObject* p = km::GameObject::Create(panel);
        p->GetTransform().SetParent(&parent->GetTransform(), false);
        km::GameObject* o = km::GameObject::Create("Text");
        o->GetTransform().SetParent(&p->GetTransform(), false);
        return o->AddComponent<km::Text>();
    }
    // An item with its count panel, countdown panel, selected mark, mask, grade and picture.
    DynamicWeaponItem* Item() {
        km::GameObject* obj = km::GameObject::Create("Item");
        // The object stays inactive until all six handles are set, so that nothing run on
        // activation meets an empty one.
        obj->SetActive(false);
        auto* it = obj->AddComponent<DynamicWeaponItem>();
        it->bulletCounts = Txt(obj, "CountPanel")->GetHandleAs<km::Text>();
        it->countDownText = Txt(obj, "CountDownPanel")->GetHandleAs<km::Text>();
        it->selectedImg = Img(obj, "Selected")->GetHandleAs<km::Image>();
        it->mask = Img(obj, "Mask")->GetHandleAs<km::Image>();
        it->weaponLevel = Img(obj, "Level")->GetHandleAs<km::Image>();
        it->weaponIcon = Img(obj, "Icon")->GetHandleAs<km::Image>();
        obj->SetActive(true);
        it->mask->GetGameObject()->SetActive(false);
        return it;
    }
    // Reads the panel's own flag, not the text's, and ignores whether objects further up are
    // active.
    static bool Shown(const km::Text* t) {
        return t->GetTransform().GetParent()->GetGameObject()->IsActiveSelf();
    }
    static bool Shown(const km::Handle<km::Image>& i) { return i->GetGameObject()->IsActiveSelf(); }
    // Owned rifles with their bullet counts and last refill times (seconds before now).
    void Own(int id, int bullets, int refilledAgo) {
        // The age is turned into a point in time: 70 stores a refill time 70 s before the clock's
        // present time. Tests read it back through GetRestoreTimestamp.
        corvane::Player& p = corvane::Player::instance();
        p.SetWeaponOwn(id);
        p.SetWeaponBulletCount(id, bullets);
        p.OnBulletsRestore(id, corvane::Utils::timestamp() - refilledAgo);
    }

    // Borrowed from the DataCore and fetched anew in SetUp; the fixture does not delete it.
    Qel::Data::PlayerProxy* proxy = nullptr;
};

// Ownership is given in the order 84, 82, 61 so that the record's order differs from id order.
// Shotgun 61 has to drop out, and 83, which is not owned, can come only from the preference.
TEST_F(WeaponBarTest, TheListOffersTheOwnedWeaponsOfTheLevelsTypePlusItsLotteryTrialWeapon) {
    corvane::Player& p = corvane::Player::instance();
    for (int id : {84, 82, 61})
        p.SetWeaponOwn(id);
    km::Preferences::Instance().SetString("1REWARD", "83");
    // The list is static and outlives a battle. Init fills it only while it is empty, so it must
    // be cleared before a fresh fill can be checked.
    auto& list = WeaponSystermEnter::owendWeaponList();
    list.clear();
    WeaponSystermEnter::Init();
    EXPECT_EQ(WeaponSystermEnter::weapon_Type(), WeaponType::Riflt);
    std::vector<int> rifles;
    for (int id : list)
        if (id != 81) rifles.push_back(id);  // the record's starting rifle, if it has one
    EXPECT_EQ(rifles, std::vector<int>({84, 82, 83})) << "the record's order, the trial weapon last";
    WeaponSystermEnter::Init();
    EXPECT_EQ(std::count(list.begin(), list.end(), 83), 1) << "filled only while empty, the trial once";
    // Binding sorts the list by id.
    Item()->onUpdateItem(0);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));

    // A dungeon cell battle offers the weapons with dungeon-bullet entries of the type only.
    km::Preferences::Instance().DeleteKey("1REWARD");
    // The battle has to be created before Init, which takes its source of weapons from the current
    // battle. The preference is gone by now, so no trial weapon can mix in.
    Battle(4);
    // The expected list depends on changes made through this object reaching the player's record,
    // where Init looks for the entries.
    auto bullets = p.GetDungonBullets();
    for (const auto& e : std::vector<int>{81, 82, 83, 84, 61})
        bullets.Remove(e);
    // Both weapons get an entry, but 61 is a shotgun, so 83 alone is left.
    bullets.Set(83, 2);
    bullets.Set(61, 0);
    list.clear();
    WeaponSystermEnter::Init();
    EXPECT_EQ(list, std::vector<int>({83}));
}

// Binding turns the time since the last refill into whole bullets and moves the refill time on by
// just the time they used. With 30 s a bullet, 70 s gives 2 bullets and uses 60 s, so the refill
// time ends up 10 s ago and the remainder still counts toward the next bullet.
TEST_F(WeaponBarTest, BindingCatchesUpOnRefillsAndShowsTheCountOrTheCountdown) {
    struct Case {
        const char* name;
        float restoreSpeed;
        int bullets;
        int refilledAgo;
        int shown;
        // In the capped row 1000 s holds 33 whole intervals, or 990 s. The refill time moves on by
        // all of them, leaving 10 s, although only two bullets fit. A weapon that is already full
        // keeps its old time.
        int refilledAgoAfter;
        bool countdown;  // IsCountDown
        // Exactly one of the two panels shows. The countdown panel needs both an empty weapon and
        // a running countdown, so zero bullets with no restore speed still shows the count.
        bool countPanel;
    } cases[] = {
        {"two bullets in 70 s at 2 a minute", 2, 0, 70, 2, 10, true, true},
        {"not a whole bullet yet", 2, 0, 20, 0, 20, true, false},
        {"capped at the limit", 2, 3, 1000, 5, 10, false, true},
        {"full", 2, 5, 1000, 5, 1000, false, true},
        {"no restore speed: the record's count, no countdown", 0, 0, 70, 0, 70, false, true},
        {"a negative restore speed likewise", -1, 3, 70, 3, 70, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Row(82)->restoreSpeed = c.restoreSpeed;
        Own(82, c.bullets, c.refilledAgo);
        // onUpdateItem takes a position in this list, not a weapon id, so a list of one makes
        // position 0 weapon 82.
        WeaponSystermEnter::owendWeaponList() = {82};
        DynamicWeaponItem* it = Item();
        it->onUpdateItem(0);
        const int now = corvane::Utils::timestamp();
        EXPECT_EQ(it->remainingBullets, c.shown);
        EXPECT_EQ(it->bulletCounts->GetText(), std::to_string(c.shown));
        EXPECT_EQ(now - corvane::Player::instance().GetRestoreTimestamp(82), c.refilledAgoAfter);
        EXPECT_EQ(it->IsCountDown, c.countdown);
        EXPECT_EQ(Shown(it->bulletCounts.Get()), c.countPanel);
        EXPECT_EQ(Shown(it->countDownText.Get()), !c.countPanel);
        km::GameObject::Destroy(it->GetGameObject());
    }
}

TEST_F(WeaponBarTest, TheCountdownAddsABulletWhenItsTimeIsUpAndShowsMinutesAndSeconds) {
    // Time hands out its clock as const and by base type. The cast holds because SetUp installed a
    // FixedWallClock.
    auto& clock = static_cast<km::FixedWallClock&>(const_cast<km::WallClock&>(km::Time::Wall()));
    const double start = km::FixedWallClock::kDefaultStart;
    // At 2 a minute a bullet comes every 30 s: 70 s ago gives two, the third 20 s later.
    Own(82, 0, 70);
    WeaponSystermEnter::owendWeaponList() = {82};
    DynamicWeaponItem* it = Item();
    it->onUpdateItem(0);
    // Binding left the refill time 10 s before the start, so this is 29 s into the interval, one
    // second short of a bullet.
    clock.Set(start + 19, 0);
    it->OnCountDown();
    EXPECT_EQ(it->remainingBullets, 2);
    clock.Set(start + 20, 0);
    it->OnCountDown();
    EXPECT_EQ(it->remainingBullets, 3);
    // The new bullet has to reach the player's record too, not just the item's own counter.
    EXPECT_EQ(corvane::Player::instance().GetWeaponBulletCount(82), 3);

    // Half a bullet a minute, none left, refilled 45 s ago: 75 s to go.
    clock.Set(start, 0);
    Row(83)->restoreSpeed = 0.5f;
    Own(83, 0, 45);
    WeaponSystermEnter::owendWeaponList() = {83};
    DynamicWeaponItem* empty = Item();
    empty->onUpdateItem(0);
    EXPECT_TRUE(Shown(empty->countDownText.Get()));
    empty->OnCountDown();
    // One bullet takes 60 / 0.5 = 120 s, and 120 - 45 = 75 s, shown as minutes and seconds with
    // two digits each.
    EXPECT_EQ(empty->countDownText->GetText(), "01:15");

    // A full weapon stops counting and stores its count.
    Row(84)->bulletLimit = 1;
    Own(84, 0, 200);
    WeaponSystermEnter::owendWeaponList() = {84};
    DynamicWeaponItem* full = Item();
    full->onUpdateItem(0);
    // At 30 s a bullet, 200 s would give six, but the limit keeps one. Binding alone ends the
    // countdown here, with no call of OnCountDown.
    EXPECT_EQ(full->remainingBullets, 1);
    EXPECT_FALSE(full->IsCountDown);
}

// A grade with no letter must not stop the binding: it logs one error and leaves the picture
// without a sprite. The log text is matched as written, so it has to change together with the code
// that logs it.
TEST_F(WeaponBarTest, AGradeOutsideCToSSSLogsAndShowsNoLetter) {
    Row(82)->grade = 6;
    Own(82, 5, 0);
    WeaponSystermEnter::owendWeaponList() = {82};
    DynamicWeaponItem* it = Item();
    it->onUpdateItem(0);
    EXPECT_EQ(CountLog(">>>>>>>>没有这个等级枪", km::LogLevel::Error), 1);
    EXPECT_EQ(it->weaponLevel->GetSprite(), nullptr);
}

// An empty weapon leads to an offer of bullets, and outside a dungeon that holds even for the
// weapon in use. With bullets left, the weapon in use does nothing and another one starts a swap.
TEST_F(WeaponBarTest, TheTapTableRowByRow) {
    corvane::Player& p = corvane::Player::instance();
    struct Case {
        const char* name;
        bool dungeon;
        bool inUse;
        bool bullets;
        Tap result;
    } cases[] = {
        {"in use, bullets left", false, true, true, Tap::None},
        {"in use, no bullets", false, true, false, Tap::BuyBullets},
        {"another weapon, bullets left", false, false, true, Tap::Swap},
        {"another weapon, no bullets", false, false, false, Tap::BuyBullets},
        {"dungeon, no bullets", true, false, false, Tap::DungonBullets},
        {"dungeon, bullets left, another weapon", true, false, true, Tap::Swap},
        {"dungeon, bullets left, in use", true, true, true, Tap::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DungonManager::Instance().IsDungon = c.dungeon;
        // A refill age of 0 keeps the binding from adding bullets, which would turn the empty rows
        // into loaded ones.
        Own(82, c.bullets ? 3 : 0, 0);
        Own(83, 3, 0);
        // The dungeon entry runs the other way from the record's bullet count: 4 still leaves
        // bullets, while 10 leaves none.
        p.GetDungonBullets().Set(82, c.bullets ? 4 : 10);
        const int inUse = c.inUse ? 82 : 83;
        // The dungeon keeps its own weapon in use, apart from the ordinary one, so the choice must
        // be written where the tap will look for it.
        if (c.dungeon)
            p.SetDungonUsedWeapon(0, inUse);
        else
            p.SetWeaponInUse(inUse);
        WeaponSystermEnter::owendWeaponList() = {82};
        DynamicWeaponItem* it = Item();
        it->onUpdateItem(0);
        EXPECT_EQ(it->OnBtnClick(), c.result);
        // Gives whatever the tap started a frame to run while the item still exists.
        Frames(1);
        km::GameObject::Destroy(it->GetGameObject());
    }
}

TEST_F(WeaponBarTest, ARefusedSwapPutsTheChoiceTheMarkAndTheMaskBack) {
    corvane::Player& p = corvane::Player::instance();
    Own(82, 3, 0);
    Own(83, 3, 0);
    p.SetWeaponInUse(82);
    WeaponSystermEnter::owendWeaponList() = {82, 83};
    DynamicWeaponItem* held = Item();
    held->onUpdateItem(0);
    DynamicWeaponItem* chosen = Item();
    chosen->onUpdateItem(1);
    // The selected mark is shared by the whole bar. Binding the weapon in use must have set it, or
    // the checks after the refusal would prove nothing.
    ASSERT_EQ(WeaponSysBattle::selectedImg().Get(), held->selectedImg.Get());
    // No shooting scene runs here, so the battle loader refuses the swap.
    EXPECT_EQ(chosen->OnBtnClick(), Tap::Swap);
    // The tap reports Swap before the outcome is known; the refusal and the putting back are
    // checked after these frames.
    Frames(2);
    EXPECT_EQ(p.GetWeaponInUse(0), 82);
    EXPECT_TRUE(Shown(held->selectedImg));
    EXPECT_FALSE(Shown(chosen->selectedImg));
    EXPECT_FALSE(Shown(chosen->mask));
    EXPECT_EQ(WeaponSysBattle::selectedImg().Get(), held->selectedImg.Get());
}

// The first round finds no stored value, shows the hand and stores 1. The second builds a new
// button, but the preference is still there, so the hand stays hidden.
TEST_F(WeaponBarTest, ThePointingHandShowsOnceAnInstallation) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        km::GameObject* hand = km::GameObject::Create("Hand");
        hand->SetActive(false);
        km::GameObject* obj = km::GameObject::Create("btn_weapon");
        obj->SetActive(false);
        auto* w = obj->AddComponent<WeaponSystermEnter>();
        w->hand_PromptClick = hand->GetHandle();
        obj->SetActive(true);
        Frames(1);
        EXPECT_EQ(hand->IsActiveSelf(), first);
        EXPECT_EQ(km::Preferences::Instance().GetInt(WeaponSystermEnter::kShopTipsKey, 0), 1);
        km::GameObject::Destroy(obj);
        // The list is checked only after a further frame, once the destroyed button has gone.
        Frames(1);
        EXPECT_TRUE(WeaponSystermEnter::owendWeaponList().empty()) << "cleared when the button goes";
    }
}

// The count is held to the limit, so one bullet with a limit of 0 reads 0/0, and the offer is the
// limit less the count: 5 - 1 = 4. The hint divides 60 by the restore speed: 60 / 2 = 30, and 60 /
// 0.7 = 85.7 reads 86. At speed 0 both the price and the hint's number are left out.
TEST_F(WeaponBarTest, TheBuyBulletsPanelLeavesOutThePriceOrTheHintsNumberForANonPositiveDivisor) {
    struct Case {
        int limit;
        float restoreSpeed;
        const char* count;
        const char* add;
        const char* price;
        const char* hint;
    } cases[] = {
        {5, 2, "1/5", "+4", "800", " Get 1 free bullet every 30 seconds"},
        {3, 0.7f, "1/3", "+2", "666", " Get 1 free bullet every 86 seconds"},
        {5, 0, "1/5", "+4", "", " Get 1 free bullet every seconds"},
        {0, 0, "0/0", "+0", "", " Get 1 free bullet every seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        Row(82)->bulletLimit = c.limit;
        Row(82)->restoreSpeed = c.restoreSpeed;
        corvane::Player::instance().SetWeaponOwn(82);
        corvane::Player::instance().SetWeaponBulletCount(82, 1);
        km::GameObject* obj = km::GameObject::Create("BuyBulletsPanel");
        auto* panel = obj->AddComponent<BuyBulletsPanel>();
        km::Text* texts[4];
        // The loop variable is a reference to the pointer, so the assignment fills the array
        // itself.
        for (auto*& t : texts)
            t = km::GameObject::Create("T")->AddComponent<km::Text>();
        panel->ammoCapacity = texts[0]->GetHandleAs<km::Text>();
        panel->bulletCountText = texts[1]->GetHandleAs<km::Text>();
        panel->priceText = texts[2]->GetHandleAs<km::Text>();
        panel->tipOfRestoreSpeed = texts[3]->GetHandleAs<km::Text>();
        // Writes all four texts at once, so the handles above must be set first.
        panel->OnInit(*Row(82));
        EXPECT_EQ(texts[0]->GetText(), c.count);
        EXPECT_EQ(texts[1]->GetText(), c.add);
        EXPECT_EQ(texts[2]->GetText(), c.price);
        EXPECT_EQ(texts[3]->GetText(), c.hint);
    }
}

}  // namespace
}  // namespace shootingtest
