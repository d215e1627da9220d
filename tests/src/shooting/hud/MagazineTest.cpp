// The magazine corner: its layouts by level rule and weapon, the counts after shots, refills,
// swaps and rewards, the dungeon counts, and the left-bullet bonus with its flying icons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <string>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/store/SharedPrefs.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/events/Messenger.h"
#include "engine/schedule/Routine.h"
#include "frame/core/Core.h"
#include "frame/util/ObjectPools.h"
#include "modes/CountDownGameManager.h"
#include "shooting/hud/MagazineClipController.h"
#include "src/shooting/ShootingFixture.h"
#include "ui/hud/UIFruitBar.h"

namespace {

using Rule = Global::Enum_ConstraintType;
using shootingtest::ShootingTest;

// Keys of rows the fixture adds to the weapon table. 30 is registered with the same weapon type as
// 81, so the arrow icon cannot be chosen by type alone.
constexpr int kRifle = 81;
constexpr int kShotgun = 61;
constexpr int kBow = 30;

// The corner as the panel has it (positions and art left out).
constexpr const char* kCorner = R"({"type": "template", "root": {
  "name": "Bullets", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "MagazineClipController", "fields": {
      "rifleBullets": {"ref": "Rifle"}, "shotGunBullets": {"ref": "Shotgun"}, "times": {"ref": "Times"},
      "text_Rifle": {"ref": "Rifle/Count"}, "infinityRifle": {"ref": "Rifle/Infinity"},
      "bulletsRifle": {"ref": "Rifle/Icon"}, "text_shotGun": {"ref": "Shotgun/Count"},
      "text_TimeLv": {"ref": "Shotgun/TimeLv"}, "infinityShotGun": {"ref": "Shotgun/Infinity"},
      "textTimes": {"ref": "Times/Text"}, "textBullets": {"ref": "Dungon"}, "bulletIcon": {"ref": "BulletIcon"},
      "animPos": {"ref": "AnimPos"}, "goEndless": {"ref": "Endless"}, "fruitBar": {"ref": "FruitBar"}}}],
  "children": [
    {"name": "Rifle", "layer": "UI", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Count", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Infinity", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Icon", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Shotgun", "layer": "UI", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Count", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "TimeLv", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Infinity", "layer": "UI", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Times", "layer": "UI", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Text", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Dungon", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "BulletIcon", "layer": "UI", "components": [{"type": "RectTransform"}]},
    {"name": "AnimPos", "layer": "UI", "components": [{"type": "RectTransform"}]},
    {"name": "Endless", "layer": "UI", "components": [{"type": "RectTransform"}]},
    {"name": "FruitBar", "layer": "UI", "components": [{"type": "RectTransform"},
      {"type": "UIFruitBar", "fields": {"crownScore": {"ref": "FruitBar/Score"}}}],
      "children": [{"name": "Score", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}})";

// What flies to the score bar during the bonus; Start hands this one template to both icon fields
// of the controller.
constexpr const char* kIcon = R"({"type": "template", "root": {
  "name": "oneArrow", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Image"}]}})";

// Builds a template from text. The documents refer just to nodes of their own tree, so the
// resolver has nothing to find and returns null.
km::TemplateRef Parse(const char* json, const char* name) {
    return km::Template::FromJson(nlohmann::json::parse(json), name, std::string(name) + ".json",
                                  [](std::string_view) -> km::AssetRef { return nullptr; });
}

class MagazineTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        // The last argument is the clip capacity: 5 for the rifle, 2 and 4 for the shotguns, 1 for
        // the bow. The expected texts below are worked out from these.
        AddWeapon(kRifle, WeaponType::Riflt, 5);
        AddWeapon(kShotgun, WeaponType::Shotgun, 2);
        AddWeapon(kBow, WeaponType::Riflt, 1);
        AddWeapon(62, WeaponType::Shotgun, 4);
        Publish();
        // The battle parameters (a dungeon cell when asked for) live in the level-progress record.
        (void)Qel::Data::SharedPrefs::SharedSecret();
        // Cell reads the player proxy through this global pointer, so it is set first. TearDown
        // clears it again, so it does not carry over into later tests.
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
        Cell(0);
        corner_ = Parse(kCorner, "Bullets");
        ASSERT_TRUE(corner_);
    }
    void TearDown() override {
        QelCore::Core::DCore = nullptr;
        ShootingTest::TearDown();
    }
    // Writes the record anew with everything fixed but the cell. 0 stands for an ordinary level
    // and a positive cell for a dungeon, and a test that wants a dungeon calls this before Start.
    static void Cell(int cellIndex) {
        QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->create(
            1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, cellIndex);
    }

    // A corner started for `rule` with the weapon `weaponId` in use and `shots` granted.
    MagazineClipController* Start(Rule rule, int weaponId, int shots = 12) {
        // The order matters: the weapon in use, the player's clip, the challenge and the icon
        // templates are all in place before OnInit, which builds the first display from them. A
        // caller that starts a second corner destroys the first one itself, since root is simply
        // overwritten.
        corvane::Player::instance().SetWeaponInUse(weaponId);
        const corvane::WeaponDefine* row = DataManager::Instance().csvData->GetWeaponByid(weaponId);
        player = std::make_shared<PlayerInfo>();
        player->initedArrowCnt = shots;
        player->weapon(const_cast<corvane::WeaponDefine*>(row));
        player->ModifyBulletsClip(row->clipCapcity);
        // One number serves as the granted shots and as the rule's value. Under TimeFruit that
        // value is read as seconds, so 90 means a minute and a half.
        challenge.ConstraintType = static_cast<int>(rule);
        challenge.ConstraintValue = shots;
        root = km::Instantiate(*corner_);
        auto* m = root->GetComponent<MagazineClipController>();
        m->oneArrow = m->oneDart = icon_;
        m->OnInit(&challenge, static_cast<WeaponType>(row->weaponType), player);
        return m;
    }
    std::string Text(const char* path) const {
        km::Transform* t = root->GetTransform().Find(path);
        return t ? t->GetGameObject()->GetComponent<km::Text>()->GetText() : "<none>";
    }
    // Looks at the object's own flag, so a child can count as active inside a hidden group. An
    // absent node counts as inactive.
    bool Active(const char* path) const {
        km::Transform* t = root->GetTransform().Find(path);
        return t && t->GetGameObject()->IsActiveSelf();
    }
    // Asks whether the Image component is enabled, which is separate from the object being active.
    // The rifle's infinity sign is switched this way, the shotgun's through its object, so the
    // tests need both helpers.
    bool Enabled(const char* path) const {
        km::Transform* t = root->GetTransform().Find(path);
        return t && t->GetGameObject()->GetComponent<km::Image>()->IsEnabled();
    }
    // A shot as the battle view counts it, then the view's call.
    void Shoot(MagazineClipController& m) {
        // CostBullet comes first, as the call after it passes on the counters it has just changed.
        player->CostBullet();
        m.ShowCurrBullets(player->curArrow, player->bulletsInClip);
    }
    int IconsOut() const { return static_cast<int>(corvane::ObjectPools::Instance()->HandedOutCount()); }

    std::shared_ptr<PlayerInfo> player;
    corvane::ChallengeDataDefine challenge;
    km::GameObject* root = nullptr;

private:
    km::TemplateRef corner_;
    km::TemplateRef icon_ = Parse(kIcon, "oneArrow");
};

TEST_F(MagazineTest, EachRuleAndWeaponShowsItsLayout) {
    // The three flags are the groups that must show; the texts and infinity signs are checked even
    // in hidden groups, since the layout sets those too.
    struct Case {
        const char* name;
        Rule rule;
        int weapon;
        bool rifle, shotgun, times;
        const char* rifleText;
        const char* shotgunText;
        const char* timeLvText;
        bool infinityRifle, infinityShotgun;
    };
    // With 12 shots granted, a rifle starts with the match total, "x 12", but a shotgun with its
    // clip of 2, "x 2". A timed shotgun uses the other label, "2/", beside its infinity sign.
    // Every row but the two rifle ones with a counted allowance has the rifle's sign enabled, even
    // while that group is hidden.
    const Case cases[] = {
        {"count, rifle", Rule::Count, kRifle, true, false, false, "x 12", "", "", false, false},
        {"count, shotgun", Rule::Count, kShotgun, false, true, false, "", "x 2", "", true, false},
        {"physic, rifle", Rule::Physic, kRifle, true, false, false, "x 12", "", "", false, false},
        {"time, rifle", Rule::Time, kRifle, true, false, false, "", "", "", true, false},
        {"time, shotgun", Rule::Time, kShotgun, false, true, false, "", "", "2/", true, true},
        {"time fruit", Rule::TimeFruit, kRifle, false, false, true, "", "", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rule, c.weapon);
        EXPECT_EQ(Active("Rifle"), c.rifle);
        EXPECT_EQ(Active("Shotgun"), c.shotgun);
        EXPECT_EQ(Active("Times"), c.times);
        EXPECT_FALSE(Active("Endless"));
        EXPECT_EQ(Text("Rifle/Count"), c.rifleText);
        EXPECT_EQ(Text("Shotgun/Count"), c.shotgunText);
        EXPECT_EQ(Text("Shotgun/TimeLv"), c.timeLvText);
        EXPECT_EQ(Enabled("Rifle/Infinity"), c.infinityRifle);
        EXPECT_EQ(Active("Shotgun/Infinity"), c.infinityShotgun);
        if (c.rule == Rule::Time && c.weapon == kShotgun) {
            EXPECT_FALSE(Active("Shotgun/Count"));
        }
        km::GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(MagazineTest, ATypeWithoutALayoutLeavesTheGroupsAsTheyAre) {
    ClearLog();
    corvane::Player::instance().SetWeaponInUse(kRifle);
    // This corner is set up by hand and not by Start, because OnInit must receive a weapon type
    // that none of the fixture's rows has. The groups then keep the template's state: rifle shown,
    // shotgun hidden.
    root = km::Instantiate(*Parse(kCorner, "Bullets"));
    player = std::make_shared<PlayerInfo>();
    challenge.ConstraintType = static_cast<int>(Rule::Count);
    root->GetComponent<MagazineClipController>()->OnInit(&challenge, WeaponType::Machinegun, player);
    EXPECT_EQ(CountLog("can not found this type of weapon", km::LogLevel::Error), 1);
    EXPECT_TRUE(Active("Rifle"));
    EXPECT_FALSE(Active("Shotgun"));
}

TEST_F(MagazineTest, AfterEachShotBothLayoutsShowTheShotsLeft) {
    MagazineClipController* rifle = Start(Rule::Count, kRifle);
    for (int i = 0; i < 3; ++i)
        Shoot(*rifle);
    EXPECT_EQ(Text("Rifle/Count"), "x 9") << "12 shots, 3 fired, 2 still in the clip";

    km::GameObject::Destroy(root);
    // The shotgun label changes meaning: at the start it showed the clip, after a shot it shows
    // all shots left, here 12 - 1 = 11.
    MagazineClipController* shotgun = Start(Rule::Count, kShotgun);
    Shoot(*shotgun);
    EXPECT_EQ(Text("Shotgun/Count"), "x 11");
    Shoot(*shotgun);
    // The second shot emptied the clip of 2. The test fills it by hand, because OnFillBullets is
    // told about a refill that has already happened.
    player->bulletsInClip = 2;
    shotgun->OnFillBullets(player->bulletsInClip, player);
    EXPECT_EQ(Text("Shotgun/Count"), "x 2") << "a refill shows the clip";
    // 12 granted, less 2 fired and 2 now in the clip, leaves 8 outside it.
    EXPECT_EQ(shotgun->remainingBullets, 8);

    km::GameObject::Destroy(root);
    MagazineClipController* timed = Start(Rule::Time, kShotgun);
    Shoot(*timed);
    EXPECT_EQ(Text("Shotgun/TimeLv"), "1/");
}

TEST_F(MagazineTest, AnUnlimitedAllowanceShowsTheRifleInfinityThroughShotsAndRefills) {
    MagazineClipController* m = Start(Rule::Physic, kRifle, PlayerInfo::kUnlimited);
    ClearLog();
    // The clip of 5 runs empty on the fifth shot, so the eight turns cover one refill and the
    // shots on either side of it.
    for (int shot = 0; shot < 8; ++shot) {
        Shoot(*m);
        if (player->bulletsInClip == 0) {
            player->ModifyBulletsClip(6);
            m->OnFillBullets(player->bulletsInClip, player);
        }
        EXPECT_EQ(Text("Rifle/Count"), "") << shot;
        EXPECT_TRUE(Enabled("Rifle/Infinity")) << shot;
    }
    EXPECT_EQ(CountLog("The current cartridge margin is negative", km::LogLevel::Error), 0);
}

TEST_F(MagazineTest, ARefillPastTheGrantedShotsIsLoggedAndStillShown) {
    MagazineClipController* m = Start(Rule::Count, kShotgun, 3);
    ClearLog();
    // curArrow counts the shots fired. With 3 granted, 2 fired and 2 in the new clip, the
    // remainder is 3 - 2 - 2 = -1, which sets off the log entry.
    player->curArrow = 2;
    m->OnFillBullets(2, player);
    EXPECT_EQ(CountLog("The current cartridge margin is negative", km::LogLevel::Error), 1);
    EXPECT_EQ(Text("Shotgun/Count"), "x 2");
}

TEST_F(MagazineTest, TheFruitCountdownShowsMinutesAndSecondsFromItsCallback) {
    MagazineClipController* m = Start(Rule::TimeFruit, kRifle, 90);
    EXPECT_EQ(Text("Times/Text"), "01:30") << "the level's time at the start";
    // 125.7 s is 2 minutes and 5 seconds with the fraction dropped. The 9.99 below would read
    // 00:10 if the time were rounded.
    m->OnTimeChange(125.7f);
    EXPECT_EQ(Text("Times/Text"), "02:05");
    // Goes through the game manager and not the controller, so it passes only if OnInit registered
    // the corner for the countdown.
    CountDownGameManager::instance()->TimeChange(9.99f);
    EXPECT_EQ(Text("Times/Text"), "00:09");
}

TEST_F(MagazineTest, ASwapToAShotgunChangesTheClipOnlyWhenItMust) {
    // clipBefore and curArrow are put into the player just before the swap; clipAfter is the clip
    // that the swap must leave there.
    struct Case {
        const char* name;
        Rule rule;
        int clipBefore;
        int curArrow;
        bool reward;
        int clipAfter;
        const char* text;
    };
    // Shotgun 62 holds 4; the match grants 12 shots.
    const Case cases[] = {
        {"fits, not a reward: nothing", Rule::Count, 3, 0, false, 3, "x 2"},
        {"fits, a reward: full", Rule::Count, 3, 0, true, 4, "x 4"},
        {"a reward with 2 shots left", Rule::Count, 3, 10, true, 2, "x 2"},
        {"too many for the clip", Rule::Count, 7, 0, false, 4, "x 4"},
        {"time level", Rule::Time, 7, 0, false, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MagazineClipController* m = Start(c.rule, kShotgun);
        // Written straight to the player after Start, so the corner is not told and its label
        // keeps the old count until the swap refreshes it.
        player->bulletsInClip = c.clipBefore;
        player->curArrow = c.curArrow;
        m->OnChangeWeapon(*DataManager::Instance().csvData->GetWeaponByid(62), player, c.reward);
        EXPECT_EQ(player->bulletsInClip, c.clipAfter);
        EXPECT_EQ(Text("Shotgun/Count"), c.text);
        if (c.rule == Rule::Time) {
            EXPECT_EQ(Text("Shotgun/TimeLv"), "4/");
        }
        km::GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(MagazineTest, TheRifleIconIsAnArrowForTheBowWeapons) {
    MagazineClipController* m = Start(Rule::Count, kRifle);
    // Start leaves both sprites unset, so they are given here, before the first swap has to choose
    // between them.
    m->bullets = km::Sprite::Make("bullet", {8, 8});
    m->arrows = km::Sprite::Make("arrow", {8, 8});
    const km::Image* icon = m->bulletsRifle.Get();
    m->OnChangeWeapon(*DataManager::Instance().csvData->GetWeaponByid(kBow), player, false);
    EXPECT_EQ(icon->GetSprite(), m->arrows);
    m->OnChangeWeapon(*DataManager::Instance().csvData->GetWeaponByid(kRifle), player, false);
    EXPECT_EQ(icon->GetSprite(), m->bullets);
}

TEST_F(MagazineTest, RewardedBulletsRaiseTheTotalAndSaturateOnTimeLevels) {
    MagazineClipController* m = Start(Rule::Count, kRifle);
    for (int i = 0; i < 3; ++i)
        Shoot(*m);
    // The call returns the new total of granted shots, 12 + 5 = 17, while the label takes off the
    // 3 already fired and shows 14.
    EXPECT_EQ(m->OnRewardBulltes(5, player), 17);
    EXPECT_EQ(Text("Rifle/Count"), "x 14");

    km::GameObject::Destroy(root);
    m = Start(Rule::Count, kShotgun);
    Shoot(*m);
    // The total becomes 12 + 3 = 15 and one shot is fired, so 14 remain, far above the clip
    // capacity of 2.
    EXPECT_EQ(m->OnRewardBulltes(3, player), 15);
    EXPECT_EQ(player->bulletsInClip, 14) << "a shotgun level puts every shot left in the clip";
    EXPECT_EQ(Text("Shotgun/Count"), "x 14");

    // On these levels the total stands at the largest int32 value. Adding 10, or that same value
    // again, must leave it there, as a plain signed addition would overflow.
    for (Rule rule : {Rule::Time, Rule::TimeFruit}) {
        km::GameObject::Destroy(root);
        m = Start(rule, kRifle);
        Shoot(*m);
        EXPECT_EQ(m->OnRewardBulltes(10, player), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(m->OnRewardBulltes(std::numeric_limits<int32_t>::max(), player),
                  std::numeric_limits<int32_t>::max());
    }
}

TEST_F(MagazineTest, TheDungeonShowsTheWeaponsBudget) {
    // Has to come before Start, which runs OnInit and so decides between the ordinary and the
    // dungeon display.
    Cell(3);
    corvane::Player& record = corvane::Player::instance();
    // The second argument is the number of bullets already used. Out of a budget of 10, shotgun 62
    // has 7 left, and the rifle is 2 over.
    record.SetDungonBullet(62, 3);
    record.SetDungonBullet(kRifle, 12);
    MagazineClipController* m = Start(Rule::Count, 62);
    EXPECT_EQ(Text("Dungon"), "4/3") << "a clip of 4 out of 7 left";
    EXPECT_EQ(player->bulletsInClip, 4);
    Shoot(*m);
    // The shot lowers the clip to 3, but the recorded use stays at 3. The second number is
    // therefore 10 - 3 - 3 = 4, one more than before the shot.
    EXPECT_EQ(Text("Dungon"), "3/4");
    // Now 10 - 12 - 3 would be -5, and the second number must stop at 0.
    record.SetDungonBullet(62, 12);
    m->RefreshBulletsCount();
    EXPECT_EQ(Text("Dungon"), "3/0") << "the rest never reads below 0";

    km::GameObject::Destroy(root);
    m = Start(Rule::Count, kRifle);
    EXPECT_EQ(Text("Dungon"), "0") << "12 used of 10: clamped";
    m->RefreshBulletsCount();
    EXPECT_EQ(Text("Dungon"), "-2") << "the refresh does not clamp";
    // Sent as a message, so this also checks that the corner listens for the event. The -2 on the
    // label just before makes the change to 0 visible.
    km::Messenger::Broadcast<bool>("ON_UPDATE_BULLET_COUNT", false);
    EXPECT_EQ(Text("Dungon"), "0") << "the update event shows the clamped count";

    km::GameObject::Destroy(root);
    m = Start(Rule::Count, kShotgun);
    EXPECT_EQ(Text("Dungon"), "") << "no entry for the weapon: nothing";
    // Without a dungeon entry, the refresh event must leave the label empty too and not write a
    // count.
    km::Messenger::Broadcast("REFRESH_BULLET_COUNT");
    EXPECT_EQ(Text("Dungon"), "");
}

TEST_F(MagazineTest, TheIconBesideAShotgunsTimeClipMovesFromTenBullets) {
    MagazineClipController* m = Start(Rule::Time, kShotgun);
    const km::Transform& icon = m->bulletIcon.Get()->GetTransform();
    // The limit lies between 9 and 10, where the number gains a digit. The last pair goes back to
    // a small clip and shows that the icon returns and does not stay at the shifted place.
    for (const auto& [clip, x] : {std::pair{9, -18.7f}, {10, -29.4f}, {0, -18.7f}}) {
        // Sets the controller's own copy of the clip, which is what the update shows here; the
        // player's count is not touched.
        m->bulletsInClip = clip;
        m->OnEnableUpdateBullets(true);
        EXPECT_EQ(Text("Dungon"), std::to_string(clip) + "/");
        EXPECT_FLOAT_EQ(icon.GetLocalPosition().x, x) << clip;
    }
    m->OnEnableUpdateBullets(false);
    EXPECT_FALSE(m->onUpdate);
}

TEST_F(MagazineTest, TheBonusAddsEveryPointAtOnceAndFliesOneIconPerBullet) {
    MagazineClipController* m = Start(Rule::Count, kRifle);
    Shoot(*m);
    Shoot(*m);  // 3 bullets left in the clip
    player->curScore = 100;
    km::Routines::Start(root, m->RecoveryLeftBullets(player, &challenge), "bonus");
    // 47 frames are 0.783 s, and the single frame below reaches 0.8 s, so the points must arrive
    // on exactly that frame.
    Frames(47);
    EXPECT_EQ(player->curScore, 100) << "not before 0.8 s";
    // Set at this point because starting the bar leaves its maximum at 0, and the first icon has
    // not landed yet. Set earlier, the start could overwrite it.
    m->fruitBar.Get()->maxScore = 500;  // the bar has started (its level has no thresholds)
    Frames(1);
    // Three bullets at 10 points each are added together, while just the first of the three icons
    // has set out.
    EXPECT_EQ(player->curScore, 130);
    EXPECT_EQ(IconsOut(), 1);
    Frames(18);
    EXPECT_EQ(IconsOut(), 2) << "0.3 s later";
    EXPECT_EQ(Text("FruitBar/Score"), "0/0") << "the first icon is still flying";
    // By now 1.3 s have passed. The first icon has landed and raised the shown score by 10; the
    // second is in the air and the third leaves at 1.4 s, which explains the "x 1".
    Frames(12);
    EXPECT_EQ(Text("FruitBar/Score"), "110/500");
    EXPECT_EQ(Text("Rifle/Count"), "x 1") << "a landing shows the icons not yet sent";
    // At 2.3 s all three icons have landed and gone back to the pool, and the shown score has
    // caught up with the player's.
    Frames(60);
    EXPECT_EQ(IconsOut(), 0);
    EXPECT_EQ(Text("FruitBar/Score"), "130/500");
    EXPECT_EQ(Text("Rifle/Count"), "x 0");
    EXPECT_EQ(player->curScore, 130) << "the icons only count the shown score up";
}

TEST_F(MagazineTest, AnUnlimitedOrEmptyClipEarnsNoBonus) {
    // The first value is an unlimited clip after three shots. It no longer equals the constant, so
    // a bonus that tested for equality would pay out for a huge number of bullets. 0 and -1 cover
    // an empty clip and a count below it.
    for (int clip : {PlayerInfo::kUnlimited - 3, 0, -1}) {
        SCOPED_TRACE(clip);
        MagazineClipController* m = Start(Rule::Count, kRifle);
        player->bulletsInClip = clip;
        player->curScore = 40;
        km::Routines::Start(root, m->RecoveryLeftBullets(player, &challenge), "bonus");
        // Two seconds are well past the 0.8 s at which a bonus would pay, so an unchanged score
        // means that none came.
        Frames(120);
        EXPECT_EQ(player->curScore, 40);
        EXPECT_EQ(IconsOut(), 0);
        EXPECT_EQ(Text("FruitBar/Score"), "0/0") << "as the bar started";
        km::GameObject::Destroy(root);
        Frames(1);
    }
}

}  // namespace
