// Machine-gun fire: the draw straight into aim, the burst rhythm of a held finger, the gun that
// fires at anything, the target test under the crosshair, the control point of both branches,
// the record's arm values and sweep slices, and the touches that never fire.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/physics/Physics.h"
#include "shooting/arm/ArmController.h"
#include "shooting/record/ShootData.h"
#include "src/shooting/ShootingFixture.h"
#include "ui/UIManager.h"

namespace shootingtest {
namespace {

using Qel::Util::DragProcessor;
using S = Shoot_Status;

// Height of the line of fire. Ray starts and targets share it, so a ray sent along +z meets a
// target at its middle.
constexpr float kY = 1.5f;
// Depth from which the tests send their rays; distances count from here, so a face at z = 19.9 is
// 19.4 units away.
constexpr float kScopeZ = 0.5f;
// Lies outside the button of kCanvas, which covers 200 by 200 from the corner at the origin;
// kButton is the middle of that square.
constexpr glm::vec2 kOpen{540, 1500};
constexpr glm::vec2 kButton{100, 100};  // named "btnChange"

// The template needs no assets, which is why SetUp can pass a resolver that returns null for
// everything.
constexpr const char* kCanvas = R"({"type": "template", "root": {
  "name": "Hud", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [
    {"name": "btnChange", "layer": "UI", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [200, 200], "anchoredPosition": [0, 0]}}, {"type": "Image"}]}]}})";

// Drives the gun through simulated touches and reads its shots back from the trace. A test builds
// a rig with Gun, puts targets on the line with OnLine, calls Hold and then compares the frame
// numbers of the records. Hold leaves the finger down, so a Lift has to follow before the next
// touch.
class MachinegunTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        auto t = km::Template::FromJson(nlohmann::json::parse(kCanvas), "Hud", "Hud.json",
                                        [](std::string_view) -> km::AssetRef { return nullptr; });
        ASSERT_TRUE(t);
        ASSERT_TRUE(km::Instantiate(*t));
        // At 1/60 s a frame, 30 frames are exactly 0.5 s; the extra one makes sure that the gate
        // is open.
        Frames(31);  // past the touch gate's first 0.5 s
    }

    // A machine-gun rig whose weapon has `id`, with an arm carrying the burst values.
    Shooter* Gun(int id = 101, int perBurst = 3) {
        Shooter* s = Rig(WeaponType::Machinegun);
        s->mCurPlayer(Player(WeaponType::Machinegun, id));
        km::GameObject* obj = km::GameObject::Create("Arm");
        // The arm stays inactive until the burst size and the bullet speed are set, so whatever
        // runs on activation already finds them.
        obj->SetActive(false);
        ArmController* arm = obj->AddComponent<ArmController>();
        arm->bulletsInOneShoot = perBurst;
        arm->bulletSpeed = 1000.0f;
        obj->SetActive(true);
        // Set after activation, so nothing that runs on activation can replace the values the
        // record test reads back.
        arm->currHitDamage = 55;
        arm->currCritRate = 0.18f;
        arm->accuracyRate = 35.0f;
        s->armCtrl = arm->GetHandleAs<ArmController>();
        return s;
    }
    // The box is 0.2 deep, so a ray along +z meets it 0.1 before `z`: a target at 20 is hit at
    // 19.9. The tag's case matters to some tests, which is why it can be chosen.
    TargetObject* OnLine(const char* name, float z, TargetAttribs a, int score = 10,
                         const char* tag = "Target") {
        return Target(Box(name, {0, kY, z}, {1, 1, 0.2f}, "Target", tag), a, score);
    }
    // The frames of the `shot record` lines since the capture began.
    std::vector<int> RecordFrames() const {
        std::vector<int> out;
        for (const auto& l : TraceLines("shot"))
            if (l.find(" shot record ") != std::string::npos) out.push_back(std::stoi(l.substr(1)));
        return out;
    }
    // Holds the finger down (moving a little every frame) for `frames` frames.
    void Hold(int frames, glm::vec2 at = kOpen) {
        // The frame of the touch counts as the first, so the loop adds `frames` - 1 more. The
        // offset alternates between 0 and 1 in y, which makes each update a move without leaving
        // the starting area.
        surface.Down(0, at);
        Frames(1);
        for (int i = 1; i < frames; ++i) {
            surface.Move(0, at + glm::vec2(0, static_cast<float>(i % 2)));
            Frames(1);
        }
    }
    void Lift() {
        surface.Up(0);
        Frames(2);
    }
    // Turns n frame numbers into n - 1 distances; none or a single record gives an empty list.
    static std::vector<int> Gaps(const std::vector<int>& frames) {
        std::vector<int> out;
        for (size_t i = 1; i < frames.size(); ++i)
            out.push_back(frames[i] - frames[i - 1]);
        return out;
    }
};

// A single frame after the touch has to show both Aiming and Aim_End. The 60 further frames would
// reveal a zoom that started late and changed the aim status.
TEST_F(MachinegunTest, ATouchRaisesTheGunStraightIntoAimWithoutAZoom) {
    Shooter* s = Gun();
    CaptureTrace();
    surface.Down(0, kOpen);
    Frames(1);
    EXPECT_EQ(s->Status(), S::Aiming);
    EXPECT_EQ(s->aimStatus(), Aiming_Status::Aim_End);
    Frames(60);
    EXPECT_EQ(s->aimStatus(), Aiming_Status::Aim_End) << "no zoom call follows";
    Lift();
    EXPECT_EQ(s->Status(), S::Loosing);
    EXPECT_FALSE(s->bulletFlying) << "nothing under the crosshair: no shot";

    // With dragging off the touch does nothing.
    Shooter* off = Gun();
    Frames(40);
    // The switch is static and outlives this test, so it is turned on again at the end for the
    // tests that follow.
    DragProcessor::SetActivated(false);
    surface.Down(0, kOpen);
    Frames(1);
    EXPECT_EQ(off->Status(), S::Idle);
    DragProcessor::SetActivated(true);
}

// With three shots a burst the records fall near frames 0, 9, 18, 48, 57 and 66; the next would
// come at 96, after the 80 frames. With one shot a burst they fall near 0, 30 and 60.
TEST_F(MachinegunTest, AHeldFingerFiresInBurstsOverTargetsAndTheGunWithTheMachineGunIdAtAnything) {
    struct Case {
        const char* name;
        int id;
        bool target;
        int perBurst;
        std::vector<int> gaps;  // frames between records over 80 frames
    } cases[] = {
        // Three shots 0.15 s apart (9 or 10 frames), 0.5 s after a burst (30 frames).
        {"over a target", 101, true, 3, {9, 9, 30, 9, 9}},
        {"machine-gun id at empty sky", UIManager::machineGunId, false, 3, {9, 9, 30, 9, 9}},
        {"no target: no shot", 101, false, 3, {}},
        {"one shot a burst waits the burst delay every time", 101, true, 1, {30, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgr = TargetManager::Instance(nullptr);
        std::vector<km::GameObject*> made;
        if (c.target) made.push_back(OnLine("Box", 20, TargetAttribs::ExistByRound)->m_objShape.Get());
        Shooter* s = Gun(c.id, c.perBurst);
        // Emptied for each case, or the records of the previous gun would add gaps to this one.
        trace_.clear();
        CaptureTrace();
        Hold(80);
        const std::vector<int> frames = RecordFrames();
        std::vector<int> gaps = Gaps(frames);
        // Frame steps of 1/60 s may land a 0.15 s wait on its 9th or 10th frame, 0.5 s on its 30th
        // or 31st; fold those into the nominal counts.
        for (int& g : gaps)
            if (g == 10)
                g = 9;
            else if (g == 31)
                g = 30;
        EXPECT_EQ(gaps, c.gaps);
        if (!frames.empty()) {
            // A record becomes the current shot only when its sweep ends, some frames after
            // firing. The last shot falls around frame 60 to 71, so its sweep is over before the
            // hold ends at 80.
            const auto shot = s->mCurPlayer()->curShoot();
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->weaponType, WeaponType::Machinegun);
            EXPECT_EQ(shot->getHited(), c.target) << "an empty hit list at empty sky";
        } else {
            EXPECT_EQ(s->bulletCounter, 0) << "a check that finds nothing counts no shot";
            EXPECT_GT(s->cooldownTimer, 0.0f) << "the next check comes after 0.15 s";
        }
        Lift();
        km::GameObject::Destroy(s->GetGameObject());
        for (km::GameObject* o : made)
            km::GameObject::Destroy(o);
        // 40 frames are about 0.67 s, longer than the 0.5 s burst delay, so the next case starts
        // well clear of this one.
        Frames(40);
    }
}

// The first hold ends before the burst's third shot at about frame 18. If the lift or the change
// to Idle reset the count, the second hold would start a new burst and its first gap would be 9 or
// 10 frames instead of 30.
TEST_F(MachinegunTest, TheBurstCountCarriesOverALiftedFingerAndNothingResetsItAtARound) {
    OnLine("Box", 20, TargetAttribs::ExistByRound);
    Shooter* s = Gun();
    Hold(12);  // two shots: frames 0 and 9
    EXPECT_EQ(s->bulletCounter, 2);
    Lift();
    s->Status(S::Idle);
    Frames(30);
    CaptureTrace();
    Hold(45);
    // The first check of the new touch is the burst's third shot, then the burst delay.
    const std::vector<int> gaps = Gaps(RecordFrames());
    // Stops the test before gaps[0] is read from an empty list. In 45 frames the shots at 0 and
    // about 30 both fit, so one gap is certain when the rhythm holds.
    ASSERT_FALSE(gaps.empty());
    EXPECT_GE(gaps[0], 30);
}

// Each case that must not fire still has a target on the line, so the touch or the stop flag is
// the reason for the silence and not an empty crosshair.
TEST_F(MachinegunTest, TouchesThatNeverFireAndStoppedTimers) {
    struct Case {
        const char* name;
        GameType game;
        glm::vec2 start;  // where the touch starts; it then moves to the open screen
        bool stop;        // isStopShoot
        bool aiming;      // the gun is made Aiming before the touch (a refill end with the finger down)
        int records;
    } cases[] = {
        {"an open touch fires", GameType::TargetPractice, kOpen, false, false, 2},
        {"held on the interface", GameType::TargetPractice, kButton, false, true, 0},
        {"started on btnChange in actual combat", GameType::ActualCombat, kButton, false, true, 0},
        {"stopped", GameType::TargetPractice, kOpen, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgr = TargetManager::Instance(nullptr);
        km::GameObject* box = OnLine("Box", 20, TargetAttribs::ExistByRound)->m_objShape.Get();
        Shooter* s = Gun();
        s->mCurPlayer()->gameType = c.game;
        s->isStopShoot = c.stop;
        // Leaves 0.1 s, about 6 frames, before the first check. The firing case then shoots near
        // frames 6 and 15 of its 21, and a third shot near 24 no longer fits: two records.
        s->cooldownTimer = 0.1f;
        // A touch that starts on the button may not raise the gun by itself. Making it aim first
        // keeps these cases from passing merely because the gun was idle.
        if (c.aiming) s->SetStatusAimMachinegun();
        trace_.clear();
        CaptureTrace();
        surface.Down(0, c.start);
        Frames(1);
        for (int i = 0; i < 20; ++i) {
            // Only the actual-combat case leaves its starting point for the open screen, so it
            // tests where the touch began. The other cases stay where they started.
            surface.Move(0, (c.game == GameType::ActualCombat ? kOpen : c.start) + glm::vec2(0, i % 2));
            Frames(1);
        }
        EXPECT_EQ(static_cast<int>(RecordFrames().size()), c.records);
        if (c.records == 0) {
            EXPECT_FLOAT_EQ(s->cooldownTimer, 0.1f) << "the timer stands still";
        }
        Lift();
        km::GameObject::Destroy(s->GetGameObject());
        km::GameObject::Destroy(box);
        Frames(40);
    }
}

// Calls the ray test directly, without touch or timer. A hit needs a registered target, and one
// without a controller must also carry the tag in lower case.
TEST_F(MachinegunTest, TheTargetTestCountsOnlyRoundTargetsUnderTheCrosshair) {
    struct Case {
        const char* name;
        int score;  // -1: a target without a controller
        const char* tag;
        bool registered;
        bool hit;
    } cases[] = {
        {"target with a controller", 10, "Target", true, true},
        {"controller-less, tagged target", -1, "target", true, true},
        {"controller-less, tagged Target", -1, "Target", true, false},
        {"a box that is no target", 10, "Target", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgr = TargetManager::Instance(nullptr);
        Shooter* s = Gun();
        // The collider is the target's score collider "1", switched on.
        km::GameObject* box = km::GameObject::Create("Box");
        km::GameObject* zone = Box("1", {0, kY, 20}, {1, 1, 0.2f}, "Target", c.tag, box);
        if (c.registered) {
            TargetObject* t = Target(box, TargetAttribs::ExistByRound, c.score);
            // Takes the controller away again after Target has set the object up.
            if (c.score < 0) t->InitData(nullptr);
        }
        // Switched on last, after the target is set up, so that the setup has no say in whether
        // the ray can meet the collider.
        zone->GetComponent<km::BoxCollider>()->SetEnabled(true);
        const glm::vec3 from{0, kY, kScopeZ};
        const Shooter::ShootResult_Raycast r = s->CheckHitTarget(false, from, {0, 0, 1});
        EXPECT_EQ(r.hited, c.hit);
        // The box centre at 20 less half its depth gives 19.9. A miss leaves the point at zero and
        // the tag empty.
        EXPECT_EQ(r.result_nowind, c.hit ? glm::vec3(0, kY, 19.9f) : glm::vec3(0.0f));
        EXPECT_EQ(r.tag, c.hit ? c.tag : "");
        EXPECT_EQ(r.result_wind, glm::vec3(0.0f));
        // This is a global physics setting; after a hit and after a miss alike it must be on for
        // later queries.
        EXPECT_TRUE(km::Physics::QueriesHitTriggers());
        km::GameObject::Destroy(s->GetGameObject());
        km::GameObject::Destroy(box);
        Frames(1);
    }
    // A penetrable target before the stop is switched off for the test and on again after it.
    mgr = TargetManager::Instance(nullptr);
    Shooter* s = Gun();
    TargetObject* pen = OnLine("Pen", 10, TargetAttribs::IsPenetrative);
    OnLine("Stop", 20, TargetAttribs::ExistByRound);
    const auto r = s->CheckHitTarget(true, {0, kY, kScopeZ}, {0, 0, 1});
    // Had the penetrable target stopped the ray, z would be 9.9. Its collider must be on again
    // afterwards, or later shots would miss it.
    EXPECT_NEAR(r.result_nowind.z, 19.9f, 1e-4f);
    EXPECT_TRUE(pen->m_objShape->GetComponent<km::BoxCollider>()->IsEnabled());
}

// From z = 0.5 to 19.9 the midpoint is z = 10.2 at height 1.5. The raised point lies 0.618 of the
// way along, at z = 12.49, and 10 units higher, at 11.5.
TEST_F(MachinegunTest, TheControlPointIsHalfwayUnlessALowerCaseTargetIsHitInARoundWithoutPenetrables) {
    struct Case {
        const char* name;
        const char* tag;
        bool penetrableInRound;
        bool raised;
    } cases[] = {
        {"tagged target", "target", false, true},
        {"tagged Target", "Target", false, false},
        {"tagged target in a round with penetrables", "target", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgr = TargetManager::Instance(nullptr);
        Shooter* s = Gun();
        std::vector<km::GameObject*> made{
            OnLine("Box", 20, TargetAttribs::ExistByRound, 10, c.tag)->m_objShape.Get()};
        if (c.penetrableInRound)
            made.push_back(Target(Box("Aside", {30, kY, 10}, {1, 1, 0.2f}), TargetAttribs::IsPenetrative)
                               ->m_objShape.Get());
        const glm::vec3 from{0, kY, kScopeZ};
        const bool interactive = mgr->isInteractive(0);
        const auto sr = s->CheckHitTarget(interactive, from, {0, 0, 1});
        ASSERT_TRUE(sr.hited);
        std::shared_ptr<ShootData> fired;
        s->Fire_Machinegun(interactive, sr, from, WeaponType::Machinegun,
                           [&](std::shared_ptr<ShootData> d) { fired = std::move(d); });
        // The record arrives through the callback, which writes to the local `fired`; the frames
        // give the sweep time to get there while that local still exists.
        Frames(2);
        ASSERT_NE(fired, nullptr);
        const glm::vec3 end{0, kY, 19.9f};
        glm::vec3 expected = (from + end) * 0.5f;
        if (c.raised) expected = from + (end - from) * 0.618f + glm::vec3(0, 10, 0);
        EXPECT_NEAR(glm::distance(fired->controlPos, expected), 0.0f, 1e-4f);
        // With no wind in play, the direct and the final destination are the same point.
        EXPECT_EQ(fired->fireDirectDestPos, end);
        EXPECT_EQ(fired->fireDestPos, end);
        km::GameObject::Destroy(s->GetGameObject());
        for (km::GameObject* o : made)
            km::GameObject::Destroy(o);
        Frames(1);
    }
}

// Segments count from 0 and run one unit each from z = 0.5. The call itself sweeps 0 to 4, the
// next frame 5 to 8 and the one after that 9, so the list grows from 1 to 3 to 4 hits.
TEST_F(MachinegunTest, ARecordCarriesTheArmsValuesAndSweepsTenSegmentsOverThreeFrames) {
    // The gun with the machine-gun id aims by the rays: a wall whose near face is 10 units out
    // gives segments of 1 unit; penetrable targets in segments 4, 5, 8 and 9.
    Shooter* s = Gun(UIManager::machineGunId);
    // Centre 11 and depth 1 put the near face at 10.5, which is 10 units from the start.
    Box("Wall", {0, kY, kScopeZ + 10.5f}, {20, 20, 1}, "Wall", "concrete");
    std::vector<km::BoxCollider*> colliders;
    for (float seg : {4.0f, 5.0f, 8.0f, 9.0f})
        colliders.push_back(OnLine("T", kScopeZ + seg + 0.5f, TargetAttribs::IsPenetrative)
                                ->m_objShape->GetComponent<km::BoxCollider>());
    std::shared_ptr<ShootData> fired;
    int postFires = 0;
    s->Fire_Machinegun(true, {0, kY, kScopeZ}, WeaponType::Machinegun, [&](std::shared_ptr<ShootData> d) {
        ++postFires;
        fired = std::move(d);
    });
    // The record is handed over before the sweep is complete, and its hit list keeps filling
    // afterwards. The check is fatal because `fired` would be null without the callback.
    ASSERT_EQ(postFires, 1) << "after segment 4, in the first frame";
    EXPECT_EQ(fired->listResults->size(), 1u);
    Frames(1);
    EXPECT_EQ(fired->listResults->size(), 3u) << "segments 5 to 8";
    // The record is stored as the current shot only after the last segment, so a reader of
    // curShoot never gets this one with a partial list.
    EXPECT_EQ(s->mCurPlayer()->curShoot(), nullptr);
    Frames(1);
    EXPECT_EQ(fired->listResults->size(), 4u) << "segment 9";
    EXPECT_EQ(s->mCurPlayer()->curShoot(), fired);
    EXPECT_EQ(postFires, 1);
    EXPECT_EQ(fired->hitDamage, 55);
    EXPECT_EQ(fired->baseDamage, 55);
    EXPECT_FLOAT_EQ(fired->hitCrit, 0.18f);
    EXPECT_FLOAT_EQ(fired->hitAccuracy, 35.0f);
    // Flight time is distance over bullet speed: 10 units at 1000 a second make 0.01 s.
    EXPECT_NEAR(fired->totalTime, 10.0f / 1000.0f, 1e-6f);
    EXPECT_EQ(fired->fireDestPos, fired->fireDirectDestPos);
    // The sweep switches off the penetrable colliders it passes; one left off could not be hit by
    // the next shot.
    for (const km::BoxCollider* c : colliders)
        EXPECT_TRUE(c->IsEnabled()) << "switched on again";
}

}  // namespace
}  // namespace shootingtest
