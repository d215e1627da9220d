// The shooter's input gate and firing states: touches through the drag detector, the 0.5 s
// touch gate, the zoom call, releases on and off the interface, the cancel area, the load bits,
// and the trace lines of the two state setters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "frame/core/Core.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

using Qel::Util::DragProcessor;
using Qel::Util::MoveEndStatus;
using S = Shoot_Status;

// Screen points: the middle of the screen, and three interface objects along the bottom.
constexpr glm::vec2 kOpen{540, 1500};
constexpr glm::vec2 kButton{100, 100};  // named "btnChange"
// The middle of MissArea, whose left edge is at 300 and whose width is 200: 300 + 100 = 400. In
// the same way kFinish is 600 + 100 = 700. The strip is 200 high, so kOpen at y 1500 is well clear
// of it.
constexpr glm::vec2 kMissArea{400, 100};
constexpr glm::vec2 kFinish{700, 100};

// Anchors and pivots at zero make each anchoredPosition the object's lower left corner, measured
// from the lower left of the canvas. If a rectangle changes, the matching point constant above has
// to change with it.
constexpr const char* kCanvas = R"({"type": "template", "root": {
  "name": "Hud", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [
    {"name": "btnChange", "layer": "UI", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [200, 200], "anchoredPosition": [0, 0]}}, {"type": "Image"}]},
    {"name": "MissArea", "tag": "miss", "layer": "UI", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [200, 200], "anchoredPosition": [300, 0]}}, {"type": "Image"}]},
    {"name": "Cancel", "tag": "Finish", "layer": "UI", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [200, 200], "anchoredPosition": [600, 0]}}, {"type": "Image"}]}]}})";

// Drives the shooter's input both ways: through simulated touches that pass the drag detector
// frame by frame, and through direct OnInput and OnInputEnd calls after PointAt has placed the
// pointer. Results are read from the shooter's status, the returned MoveEndStatus and the `shot`
// trace. The drag detector's switch is static and shared by the tests' shooters, and a release
// that fires leaves it off, so table tests turn it back on between cases. Times are counted in
// frames at 60 to the second.
class ShooterInputTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        // The resolver answers null for every asset, which is enough because the template names
        // none.
        auto t = km::Template::FromJson(nlohmann::json::parse(kCanvas), "Hud", "Hud.json",
                                        [](std::string_view) -> km::AssetRef { return nullptr; });
        ASSERT_TRUE(t);
        ASSERT_TRUE(km::Instantiate(*t));
        // Past the first 0.5 s of real time, so the first touch passes the gate.
        Frames(31);
    }

    // Lines of the `shot` trace since the capture began, without their frame.
    std::vector<std::string> ShotLines() const {
        // A trace line starts with its frame number, so the text after the first space is kept:
        // "12 shot status Idle" becomes "shot status Idle". Tests can then compare lines without
        // depending on the frame.
        std::vector<std::string> out;
        for (const auto& l : TraceLines("shot"))
            out.push_back(l.substr(l.find(' ') + 1));
        return out;
    }
    // Puts the pointer at `p` without a drag: the detector is held in watch mode meanwhile.
    void PointAt(glm::vec2 p) {
        DragProcessor::SetWatchMode(true);
        surface.Down(9, p);
        Frames(1);
        // The lift also has to be seen in watch mode. Otherwise the detector would take it for the
        // end of a drag and pass it to the shooter.
        surface.Up(9);
        Frames(1);
        DragProcessor::SetWatchMode(false);
    }
    // Touch down, hold `frames` frames, lift at `at` and let the release be seen.
    void Touch(glm::vec2 from, int frames, glm::vec2 at) {
        // The press gets a frame of its own before the move, so the touch starts at `from` even
        // when `at` lies elsewhere.
        surface.Down(0, from);
        Frames(1);
        surface.Move(0, at);
        Frames(frames);
        surface.Up(0);
        Frames(2);
    }
};

using Lines = std::vector<std::string>;

TEST_F(ShooterInputTest, ATouchDrawsZoomsAfterTheArmsDelayAndTheReleaseFires) {
    Shooter* s = Rig();
    Target(Box("Box", {0, 1.5f, 10}, {1, 1, 0.2f}), TargetAttribs::ExistByRound);
    // Capturing starts after the rig is built, so status writes made while building it stay out of
    // the compared lines.
    CaptureTrace();
    surface.Down(0, kOpen);
    Frames(1);
    EXPECT_EQ(s->Status(), S::Drawing);
    EXPECT_EQ(ShotLines(), Lines({"shot status Drawing"}));
    // Together with the next single frame this makes 45 frames after the draw began, and 45 / 60 =
    // 0.75 s. The status is checked on both sides of that limit.
    Frames(44);
    EXPECT_EQ(s->Status(), S::Drawing) << "the zoom call waits 0.75 s";
    Frames(1);
    EXPECT_EQ(s->Status(), S::Aiming);
    EXPECT_EQ(s->aimStatus(), Aiming_Status::Aim_ZoomIn) << "the zoom stand-in never ends the zoom";
    surface.Up(0);
    Frames(2);
    EXPECT_EQ(s->Status(), S::Loosing);
    EXPECT_FALSE(DragProcessor::IsActivated()) << "until the match re-arms it";
    Frames(2);
    // The order of the lines is part of the check: a status change that also moves the aim state
    // prints the aim line first, as with Aim_Start before Aiming and None before Loosing.
    EXPECT_EQ(ShotLines(),
              Lines({"shot status Drawing", "shot aim Aim_Start", "shot status Aiming", "shot aim Aim_ZoomIn",
                     "shot aim None", "shot status Loosing", "shot record 1 Box 0.009 None Target"}));
}

TEST_F(ShooterInputTest, SecondTouchWithinHalfASecondOfRealTimeIsIgnored) {
    // A dungeon cell battle whose weapon has no dungeon bullet entry: the bullet check refuses.
    QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    ASSERT_NE(proxy, nullptr);
    Shooter* s = Rig();
    // The touches are seen waitFrames + 3 frames apart: 14 gives 17 frames, about 0.28 s, and 32
    // gives 35 frames, about 0.58 s, on either side of the half second. The last case shows that a
    // touch refused by the bullet check still starts the waiting time.
    struct Case {
        const char* name;
        int cell;
        int waitFrames;  // between the first touch's lift and the second touch
        S second;
    } cases[] = {
        {"accepted first touch, second after 0.3 s", 0, 14, S::Idle},
        {"accepted first touch, second after 0.6 s", 0, 32, S::Drawing},
        {"refused first touch, second after 0.3 s", 3, 14, S::Idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, c.cell);
        // 40 frames are about 0.67 s, enough for the gate to forget the previous case's last
        // touch.
        Frames(40);
        surface.Down(0, kOpen);
        Frames(1);
        EXPECT_EQ(s->Status(), c.cell ? S::Idle : S::Drawing);
        surface.Up(0);
        Frames(2);  // a release while drawing cancels
        EXPECT_EQ(s->Status(), S::Idle);
        // Back to cell 0, where the bullet check passes, so only the time gate can refuse the
        // second touch.
        proxy->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Frames(c.waitFrames);
        surface.Down(0, kOpen);
        Frames(1);
        EXPECT_EQ(s->Status(), c.second);
        surface.Up(0);
        Frames(2);
    }
    // DCore is global. Left set, it would give later tests a level-progress record they don't
    // expect.
    QelCore::Core::DCore = nullptr;
}

TEST_F(ShooterInputTest, AReleaseWhileDrawingCancelsThePendingZoom) {
    Shooter* s = Rig();
    Touch(kOpen, 20, kOpen);
    EXPECT_EQ(s->Status(), S::Idle);
    EXPECT_TRUE(DragProcessor::IsActivated());
    // The touch was released after about 20 frames, before the 45 the zoom needs. Another 60
    // frames pass the moment at which it would have run.
    Frames(60);
    EXPECT_EQ(s->Status(), S::Idle) << "the zoom call never runs";
    EXPECT_EQ(s->mCurPlayer()->curShoot(), nullptr);
}

TEST_F(ShooterInputTest, WithDraggingOffATouchDrawsWithoutAZoomAndTheReleaseReturnsToIdle) {
    Shooter* s = Rig();
    // The pointer is placed while the detector still works. OnInput is then called by hand, since
    // a detector that is switched off wouldn't deliver the touch.
    PointAt(kOpen);
    DragProcessor::SetActivated(false);
    s->OnInput({540, 1500, 0});
    EXPECT_EQ(s->Status(), S::Drawing);
    // 1.5 s, twice the normal delay of the zoom call.
    Frames(90);
    EXPECT_EQ(s->Status(), S::Drawing) << "no zoom was scheduled";
    EXPECT_EQ(s->OnInputEnd({540, 1500, 0}), MoveEndStatus::Canceling);
    EXPECT_EQ(s->Status(), S::Idle);
}

TEST_F(ShooterInputTest, TouchesDoNothingBeforeTheLoadBitsOrInDisable) {
    struct Case {
        const char* name;
        Shoot_Res_Status bits;
        S status;
    } cases[] = {
        {"the entrance has not ended", static_cast<Shoot_Res_Status>(3), S::Idle},
        {"no projectile yet", static_cast<Shoot_Res_Status>(5), S::Idle},
        {"all bits, but Disable", Shoot_Res_Status::All_Done, S::Disable},
    };
    Shooter* s = Rig();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->loadStatus = c.bits;
        s->Status(c.status);
        // Lets the half-second gate expire, so that a refused touch can only be due to the bits or
        // the status.
        Frames(40);
        surface.Down(0, kOpen);
        Frames(1);
        EXPECT_EQ(s->Status(), c.status);
        // Aiming is forced to test the release by itself. With a bit missing it returns None even
        // from Aiming; the last case has all bits and fires.
        s->Status(S::Aiming);
        EXPECT_EQ(s->OnInputEnd({540, 1500, 0}),
                  s->VisionOk() ? MoveEndStatus::Loosing : MoveEndStatus::None);
        surface.Up(0);
        Frames(2);
        DragProcessor::SetActivated(true);
    }
}

TEST_F(ShooterInputTest, AReleaseOverTheInterfaceFiresOnlyAnAimingRifleSniperOrBow) {
    // `fires` is kept apart from `after` because the two don't go together: the shotgun fires and
    // stays Aiming, while the machine gun goes to Loosing with no bullet in flight. An aiming
    // rifle fires over an ordinary button but cancels over the object tagged "Finish", so that tag
    // takes precedence over the rifle's exception.
    struct Case {
        const char* name;
        WeaponType type;
        S status;
        glm::vec2 at;
        MoveEndStatus result;
        S after;
        bool fires;
    } cases[] = {
        {"aiming rifle over a button", WeaponType::Riflt, S::Aiming, kButton, MoveEndStatus::Loosing,
         S::Loosing, true},
        {"aiming sniper over a button", WeaponType::Sniper, S::Aiming, kButton, MoveEndStatus::Loosing,
         S::Loosing, true},
        {"aiming bow over a button", WeaponType::Bow, S::Aiming, kButton, MoveEndStatus::Loosing, S::Loosing,
         true},
        {"drawing rifle over a button", WeaponType::Riflt, S::Drawing, kButton, MoveEndStatus::None,
         S::Drawing, false},
        {"aiming shotgun over a button", WeaponType::Shotgun, S::Aiming, kButton, MoveEndStatus::None,
         S::Aiming, false},
        {"aiming machine gun over a button", WeaponType::Machinegun, S::Aiming, kButton, MoveEndStatus::None,
         S::Aiming, false},
        {"idle shotgun over a button", WeaponType::Shotgun, S::Idle, kButton, MoveEndStatus::None, S::Idle,
         false},
        {"the miss tag is not the interface", WeaponType::Shotgun, S::Aiming, kMissArea,
         MoveEndStatus::Loosing, S::Aiming, true},
        {"drawing rifle over the miss tag cancels", WeaponType::Riflt, S::Drawing, kMissArea,
         MoveEndStatus::Canceling, S::Idle, false},
        {"aiming rifle over the cancel area cancels", WeaponType::Riflt, S::Aiming, kFinish,
         MoveEndStatus::Canceling, S::Idle, false},
        {"aiming machine gun off the interface", WeaponType::Machinegun, S::Aiming, kOpen,
         MoveEndStatus::Loosing, S::Loosing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgr = TargetManager::Instance(nullptr);
        Shooter* s = Rig(c.type);
        // OnInputEnd needs the pointer over the object under test, and the status is written only
        // afterwards, so placing the pointer can't disturb it.
        PointAt(c.at);
        s->Status(c.status);
        EXPECT_EQ(s->OnInputEnd({c.at.x, c.at.y, 0}), c.result);
        EXPECT_EQ(s->Status(), c.after);
        EXPECT_EQ(s->bulletFlying, c.fires);
        km::GameObject::Destroy(s->GetGameObject());
        // Firing releases switch dragging off for all shooters, so the next case would otherwise
        // inherit that.
        DragProcessor::SetActivated(true);
        Frames(3);
    }
}

TEST_F(ShooterInputTest, TheWeaponChangeButtonMarksAnActualCombatTouch) {
    // The mark needs both conditions. The second case has the right game but no button, the third
    // the button but the wrong game.
    struct Case {
        GameType game;
        glm::vec2 at;
        bool onButton;
    } cases[] = {
        {GameType::ActualCombat, kButton, true},
        {GameType::ActualCombat, kOpen, false},
        {GameType::TargetPractice, kButton, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.game) * 10 + (c.at == kButton));
        Shooter* s = Rig(WeaponType::Machinegun);
        s->mCurPlayer()->gameType = c.game;
        PointAt(c.at);
        s->OnInput({c.at.x, c.at.y, 0});
        // The mark is set even though the same touch is refused as a shot, so it has to be decided
        // before the interface check turns the touch away.
        EXPECT_EQ(s->touchOnButton, c.onButton);
        EXPECT_EQ(s->Status(), c.at == kButton ? S::Idle : S::Aiming)
            << "a touch on the interface is ignored; a machine gun raises straight into aim";
        s->OnInputEnd({c.at.x, c.at.y, 0});
        EXPECT_FALSE(s->touchOnButton);
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

TEST_F(ShooterInputTest, AShooterDestroyedWithItsZoomCallPendingRunsNothing) {
    Shooter* s = Rig();
    surface.Down(0, kOpen);
    Frames(1);
    ASSERT_EQ(s->Status(), S::Drawing);
    km::GameObject* rig = s->GetGameObject();
    // Starts after the Drawing line has been written, so any line found later comes from the
    // destroyed shooter.
    CaptureTrace();
    km::GameObject::Destroy(s);  // the component only; its object and input stay
    Frames(60);
    EXPECT_TRUE(ShotLines().empty());
    EXPECT_NE(rig->GetComponent<Qel::Util::InputManager>(), nullptr);
    // The input component is still alive and handles this lift, which must not reach the destroyed
    // shooter.
    surface.Up(0);
    Frames(2);
    EXPECT_TRUE(ShotLines().empty());
}

TEST_F(ShooterInputTest, TheSettersTraceChangesOnlyAndAStatusWritePrintsItsAimLineFirst) {
    Shooter* s = Rig();
    std::vector<S> statuses;
    std::vector<Aiming_Status> aims;
    s->OnStatusChanged = [&](S v) { statuses.push_back(v); };
    s->OnAimStatusChanged = [&](Aiming_Status v) { aims.push_back(v); };
    CaptureTrace();
    s->Status(S::Aiming);
    // Writing the same status again adds no trace line but still calls both callbacks.
    s->Status(S::Aiming);
    s->aimStatus(Aiming_Status::Aim_End);
    s->Status(S::Idle);
    EXPECT_EQ(ShotLines(), Lines({"shot aim Aim_Start", "shot status Aiming", "shot aim Aim_End",
                                  "shot aim None", "shot status Idle"}));
    EXPECT_EQ(statuses, std::vector<S>({S::Aiming, S::Aiming, S::Idle})) << "raised on every write";
    // Aim_Start twice, once for each write of Aiming, then Aim_End and None. The trace shows only
    // three aim lines, because the repeated Aim_Start is no change.
    EXPECT_EQ(aims.size(), 4u);
}

TEST(ShootResCls, BitSetHelpers) {
    using R = Shoot_Res_Status;
    // check asks whether all bits of the second value are in the first. One bit out of All_Done is
    // therefore not enough, while None is contained in everything, even in None.
    EXPECT_TRUE(Shoot_ResCls::check(R::All_Done, R::Arrow_Loaded));
    EXPECT_FALSE(Shoot_ResCls::check(R::Crosshair_Loaded, R::All_Done));
    EXPECT_TRUE(Shoot_ResCls::check(R::None, R::None));
    EXPECT_EQ(Shoot_ResCls::set(R::Crosshair_Loaded, R::AttendAnim), static_cast<R>(5));
    EXPECT_EQ(Shoot_ResCls::clear(R::All_Done, R::Arrow_Loaded), static_cast<R>(5));
    // Clearing a bit that isn't set must change nothing; toggling it would switch it on.
    EXPECT_EQ(Shoot_ResCls::clear(R::None, R::Arrow_Loaded), R::None);
}

}  // namespace
}  // namespace shootingtest
