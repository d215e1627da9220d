// The projectile's flight on game time: where it lands and how, when each hit is applied and in
// which order, the hand-over to the camera (a test camera records it, so these checks hold once
// the follow camera is complete), the shotgun's own end of track and delayed destruction, the
// launch displacement, the damage number of a negative hit, and the faults and decisions of the
// flight (a flight time of 0, a target gone from its round, an arrow inactive at launch).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/record/ShootData.h"
#include "src/shooting/ShootingFixture.h"
#include "targets/behaviours/drop/CloseColliderOnGround.h"

namespace shootingtest {
namespace {

// Launches arrows with hand-made shot records, steps the frame loop and compares what comes back
// with the frame and time of the launch. Applied hits arrive through the TARGET_BE_HIT message,
// the landing through the recording camera's OnCollision, and the end of track through its
// CameraTrackFinished callback; trace lines give the order between them. Tests that run several
// cases clear these records in between where they count them. The constant is one frame at 60 a
// second, used to ask whether something was already due one frame earlier.
constexpr double kDt = 1.0 / 60.0;

// Records the end of every flight and every end of track.
class RecordingCamera : public LocalMoveCamera {
public:
    // gameTime is absolute here, unlike Applied::elapsed, so tests subtract launchTime themselves.
    struct Collision {
        int64_t frame = 0;
        double gameTime = 0.0;
        TargetObject* target = nullptr;
        ArrowObject* arrow = nullptr;
    };
    // Does not call the base class, so a landing sets off no camera work and leaves just this
    // entry.
    void OnCollision(TargetObject* target, ArrowObject* arrow, std::shared_ptr<ShootData>,
                     TargetManager*) override {
        collisions.push_back({km::Time::FrameCount(), km::Time::GameTime(), target, arrow});
    }
    void OnMiss() override { ++misses; }
    std::vector<Collision> collisions;
    int misses = 0;
};

class ArrowFlightTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        // Capturing starts before any launch, so the "shot" lines of a flight are complete from
        // its first hit.
        CaptureTrace();
        camera = km::GameObject::Create("Trackor")->AddComponent<RecordingCamera>();
        camera->CameraTrackFinished = [this] { ends.push_back(km::Time::FrameCount()); };
        // The elapsed time is taken against launchTime, which therefore has to be set before
        // Shoot: an inactive arrow sends its hits from inside that call. The id is copied out, so
        // nothing here depends on how long the result lives.
        hits = km::Messenger::AddListener<TargetObject*, const ShootResult*>(
            "TARGET_BE_HIT", [this](TargetObject* t, const ShootResult* r) {
                applied.push_back({km::Time::FrameCount(), km::Time::GameTime() - launchTime, t, r->id});
            });
    }
    void TearDown() override {
        // The listener writes into this fixture, so it is cancelled before the base class takes
        // the scene down.
        hits.Cancel();
        ShootingTest::TearDown();
    }

    // An arrow under a holder: head 0.5 and the back of the head 0.35 in front of its centre.
    ArrowObject* Arrow(km::GameObject* holderParent = nullptr) {
        // Each call replaces `holder`, so with several arrows it names the holder of the latest
        // one. An inactive holderParent makes the arrow inactive in the scene while its own flag
        // stays on.
        holder = km::GameObject::Create("Holder");
        if (holderParent) holder->GetTransform().SetParent(&holderParent->GetTransform(), false);
        return MakeTestArrow(holder);
    }
    // A record from (0, 1.5, 0.5) to `end` over `flight` seconds, without hits.
    std::shared_ptr<ShootData> Record(const glm::vec3& end, float flight,
                                      EnvMaterials mat = EnvMaterials::None,
                                      HitObjectType type = HitObjectType::None,
                                      WeaponType weapon = WeaponType::Riflt) {
        const glm::vec3 start{0, 1.5f, 0.5f};
        // The curve's control point lies at 0.618 of the way and 0.4 above the line. For an end at
        // z 100.5 that is z 0.5 + 61.8 = 62.3 and y 1.9.
        auto d = std::make_shared<ShootData>(ShootData::GetData(
            start, end, end, start + (end - start) * 0.618f + glm::vec3(0, 0.4f, 0), flight, mat, type, 0));
        d->weaponType = weapon;
        return d;
    }
    TargetObject* TargetAt(const char* name, float z) {
        return Target(Box(name, {0, 1.5f, z}, {1, 1, 0.2f}), TargetAttribs::IsPenetrative);
    }
    // Appends without sorting, and hits are applied in list order, so callers add them by rising
    // time. The target's shape object has to carry a collider.
    void AddHit(ShootData& d, TargetObject* t, float time, int score = 10) {
        km::Collider* col = t->m_objShape->GetComponent<km::Collider>();
        d.listResults->push_back(
            ShootResult::GetData(t->ID(), {0, 0, 1}, t->getWorldPos(), time, -1, score, col));
    }
    void Launch(ArrowObject* a, const std::shared_ptr<ShootData>& d) {
        // Time and frame are stored before Shoot because the launch itself can already apply hits.
        // A second launch overwrites both, so they describe the latest one.
        launchTime = km::Time::GameTime();
        launchFrame = km::Time::FrameCount();
        a->Shoot(d, mgr.get(), 1000.0f, camera);
    }

    struct Applied {
        int64_t frame;
        double elapsed;
        TargetObject* target;
        int id;
    };
    RecordingCamera* camera = nullptr;
    km::GameObject* holder = nullptr;
    km::ListenerHandle hits;
    std::vector<Applied> applied;
    std::vector<int64_t> ends;
    double launchTime = 0.0;
    int64_t launchFrame = 0;
};

// Reads the local offset of the node that carries arrowAnim. It shows how far the model was moved
// against the arrow's root, independent of where the arrow landed.
glm::vec3 ModelOffset(const ArrowObject* a) {
    return a->arrowAnim->GetTransform().GetLocalPosition();
}

TEST_F(ArrowFlightTest, AShotWithoutHitsFliesItsTimeAndLandsByWhatItEndedOn) {
    struct Case {
        EnvMaterials mat;
        HitObjectType type;
        const char* landing;
        float modelZ;  // the model node's offset after landing (0.35 / 2 = the back of the head)
    };
    // With something hit, concrete, rock and metal throw the arrow back, while wood and grass let
    // it stick with the model shifted. The last case has concrete but no hit object and gives
    // "none", so the object type decides before the material.
    const Case cases[] = {
        {EnvMaterials::concrete, HitObjectType::Ground, "bounce", 0.0f},
        {EnvMaterials::rock, HitObjectType::Wall, "bounce", 0.0f},
        {EnvMaterials::metal, HitObjectType::Target, "bounce", 0.0f},
        {EnvMaterials::wood, HitObjectType::Wall, "shift", 0.175f},
        {EnvMaterials::grass, HitObjectType::Ground, "shift", 0.175f},
        {EnvMaterials::concrete, HitObjectType::None, "none", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kEnvMaterialNames[static_cast<size_t>(c.mat)]) + " " +
                     std::string(kHitObjectTypeNames[static_cast<size_t>(c.type)]));
        camera->collisions.clear();
        trace_.clear();
        ArrowObject* a = Arrow();
        const float flight = 0.1f;
        Launch(a, Record({0, 1.5f, 300}, flight, c.mat, c.type));
        // A flight of 0.1 s is six frames. The limit of 20 turns a hand-over that does not come
        // into a failed ASSERT instead of an endless loop.
        while (camera->collisions.empty() && km::Time::FrameCount() < launchFrame + 20)
            Frames(1);
        ASSERT_EQ(camera->collisions.size(), 1u);
        const auto& hand = camera->collisions[0];
        EXPECT_EQ(hand.target, nullptr);
        EXPECT_EQ(hand.arrow, a);
        // The whole flight time, less the flight's slack of 0.01 s, has passed; a frame earlier
        // it had not.
        EXPECT_TRUE(km::Time::Reached(hand.gameTime - launchTime, flight - 0.01));
        // The bar is 0.1 - 0.01 = 0.09 s. Five frames make 0.083 s and fall short, six make 0.1 s
        // and pass, so the hand-over belongs to the sixth frame.
        EXPECT_FALSE(km::Time::Reached(hand.gameTime - kDt - launchTime, flight - 0.01));
        // The part up to the first space differs from line to line, so it is cut off and the rest
        // is compared exactly.
        EXPECT_EQ(TraceLines("shot").back().substr(TraceLines("shot").back().find(' ') + 1),
                  std::string("shot land ") + c.landing);
        const glm::vec3 head = a->arrowHeader->GetTransform().GetPosition();
        if (std::string(c.landing) == "bounce") {
            // Four units back along its own forward axis from the head on the end point, and
            // sent off by its rigid body.
            EXPECT_NEAR(head.z, 300.0f - 4.0f, 1e-3f);
            // A bounce hands the arrow to physics: not kinematic, with gravity and with its
            // collider on. The other landings leave the body closed, so it stays where the flight
            // put it.
            EXPECT_FALSE(a->arrowRigid->IsKinematic());
            EXPECT_TRUE(a->arrowRigid->GetUseGravity());
            EXPECT_TRUE(a->arrowCollider->IsEnabled());
        } else {
            EXPECT_NEAR(head.z, 300.0f, 1e-3f) << "the head sits on the end point";
            EXPECT_TRUE(a->arrowRigid->IsKinematic());
            EXPECT_FALSE(a->arrowCollider->IsEnabled());
        }
        EXPECT_NEAR(ModelOffset(a).z, c.modelZ, 1e-4f);
        // Destroyed and given one frame to leave, so the next case starts without this arrow.
        km::GameObject::Destroy(a->GetGameObject());
        Frames(1);
    }
}

TEST_F(ArrowFlightTest, ABounceForceScalesByTheKindOfObject) {
    struct Case {
        EnvMaterials mat;
        HitObjectType type;
        float scale;
    };
    const Case cases[] = {{EnvMaterials::concrete, HitObjectType::Ground, 200.0f},
                          {EnvMaterials::metal, HitObjectType::Target, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ArrowObject* a = Arrow();
        a->GetTransform().SetPosition({0, 50, 0});
        // The force draws one point of the unit disc; draw the same one beside it.
        km::Random::Global().Seed(7);
        // The twin generator gives the same point only as long as the force is the first draw from
        // the global generator after the seeding. A draw added before it would break this test.
        km::Random same(7);
        const glm::vec2 p = same.InsideUnitCircle();
        const glm::vec3 forward = a->arrowHeader->GetTransform().Forward();
        // For a head looking along +z, a ground hit pushes back with 200 in z and at most 200
        // sideways; a target hit has a quarter of that.
        const glm::vec3 force = (-forward - glm::vec3(p.x, p.y, 0)) * c.scale;
        EXPECT_EQ(a->tryPhysicalCollision(c.mat, c.type, false, {0, 50, 100}), ArrowObject::Landing::bounce);
        // One fixed step: the horizontal velocity is the force's over the body's mass.
        km::FrameLoop::Step(1, km::Time::FixedDeltaTime());
        // Only x and z are compared, because gravity also acts on the freed body and changes y
        // within the same step.
        const glm::vec3 v = a->arrowRigid->GetVelocity();
        const float dt = static_cast<float>(km::Time::FixedDeltaTime());
        EXPECT_NEAR(v.x, force.x / a->arrowRigid->GetMass() * dt, 1e-3f);
        EXPECT_NEAR(v.z, force.z / a->arrowRigid->GetMass() * dt, 1e-3f);
        km::GameObject::Destroy(a->GetGameObject());
        Frames(1);
    }
}

TEST_F(ArrowFlightTest, HitsAreAppliedOnePerFrameInListOrderAndTheFlightWaitsForThem) {
    ArrowObject* a = Arrow();
    TargetObject* t1 = TargetAt("A", 10);
    TargetObject* t2 = TargetAt("B", 11);
    TargetObject* t3 = TargetAt("C", 12);
    // With a flight of 0.02 s the time is up in the first frame already, since 0.0167 s exceeds
    // 0.02 - 0.01. What delays the landing to the third frame is the queue of hits alone.
    auto d = Record({0, 1.5f, 12}, 0.02f);
    // Three hit times inside the first flight frame, all before the flight's end.
    AddHit(*d, t1, 0.010f);
    AddHit(*d, t2, 0.011f);
    AddHit(*d, t3, 0.012f);
    d->containPenetrative = true;
    Launch(a, d);
    Frames(6);
    ASSERT_EQ(applied.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(applied[i].frame, launchFrame + 1 + static_cast<int64_t>(i)) << i;
    EXPECT_EQ(applied[0].target, t1);
    EXPECT_EQ(applied[1].target, t2);
    EXPECT_EQ(applied[2].target, t3);
    ASSERT_EQ(camera->collisions.size(), 1u);
    EXPECT_EQ(camera->collisions[0].frame, launchFrame + 3)
        << "not before the third hit, though its time was over";
    // The landing line comes after the third hit although both fall in the same frame, so the
    // landing follows the hits within a frame too.
    const auto lines = TraceLines("shot");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(lines[0].ends_with("shot hit 0 A"));
    EXPECT_TRUE(lines[1].ends_with("shot hit 1 B"));
    EXPECT_TRUE(lines[2].ends_with("shot hit 2 C"));
    EXPECT_TRUE(lines[3].ends_with("shot land sink"));
    EXPECT_TRUE(ends.empty()) << "a rifle leaves its end of track to the camera";
}

TEST_F(ArrowFlightTest, AHitIsAppliedInTheFirstFrameThatReachesItsTime) {
    ArrowObject* a = Arrow();
    TargetObject* t = TargetAt("A", 30);
    auto d = Record({0, 1.5f, 60}, 0.2f);
    // 0.05 s is three whole frames, a boundary where rounding could tip the result. Both bounds
    // below therefore go through Time::Reached instead of a bare comparison.
    AddHit(*d, t, 0.05f);
    Launch(a, d);
    Frames(15);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(km::Time::Reached(applied[0].elapsed, 0.05));
    EXPECT_FALSE(km::Time::Reached(applied[0].elapsed - kDt, 0.05));
}

TEST_F(ArrowFlightTest, APassThroughShotFollowsTheStraightLineAndOtherShotsTheCurve) {
    for (const bool through : {true, false}) {
        SCOPED_TRACE(through);
        ArrowObject* a = Arrow();
        auto d = Record({0, 1.5f, 100.5f}, 0.1f);
        d->containPenetrative = through;
        Launch(a, d);
        Frames(3);  // half the flight
        const glm::vec3 p = a->GetTransform().GetPosition();
        // On the straight line, half of 0.5 to 100.5 is 50.5. A quadratic curve through the raised
        // control point would be at about z 56.4 and y 1.7 by then, inside the wider tolerance and
        // above the 1.6 asked for below.
        EXPECT_NEAR(p.z, 50.5f, through ? 1e-3f : 10.0f);
        if (through)
            EXPECT_NEAR(p.y, 1.5f, 1e-4f);
        else
            EXPECT_GT(p.y, 1.6f) << "the curve rises towards its control point";
        // Seven frames in total, one more than the flight's six, so the landing has happened.
        Frames(4);
        ASSERT_FALSE(camera->collisions.empty());
        EXPECT_NEAR(a->arrowHeader->GetTransform().GetPosition().z, 100.5f, 1e-3f)
            << "landed on the end point";
        camera->collisions.clear();
        km::GameObject::Destroy(a->GetGameObject());
        Frames(1);
    }
}

TEST_F(ArrowFlightTest, WithAFinalTargetTheHeadNeverPassesTheEndPointInZ) {
    // Both directions are flown because the limit turns round with the flight: an upper bound on z
    // for +1, a lower bound for -1.
    for (const float dir : {1.0f, -1.0f}) {
        SCOPED_TRACE(dir);
        ArrowObject* a = Arrow();
        TargetObject* t = TargetAt("T", 40 * dir);
        auto d = Record({0, 1.5f, 40 * dir}, 0.1f);
        d->containPenetrative = true;
        AddHit(*d, t, 0.1f);
        // The final target has to be set before the launch, as the flight reads it to hold back
        // the head.
        a->final_to = t;
        Launch(a, d);
        const float headOffset = a->getHeadDiffPosFromCenter().z;
        for (int i = 0; i < 8; ++i) {
            Frames(1);
            // The head's z is rebuilt from the centre and the forward axis. With a head 0.5 in
            // front, the centre may get to 39.5 on the way to 40, or to -39.5 the other way. It is
            // checked in every frame, since an overshoot could show in just one.
            const float z = a->GetTransform().GetPosition().z + a->GetTransform().Forward().z * headOffset;
            if (dir > 0)
                EXPECT_LE(z, 40.0f + 1e-3f) << i;
            else
                EXPECT_GE(z, -40.0f - 1e-3f) << i;
        }
        km::GameObject::Destroy(a->GetGameObject());
        Frames(1);
    }
}

TEST_F(ArrowFlightTest, TheLaunchDisplacesTheArrowDownRightByTheTrackLength) {
    struct Case {
        float length;
        float k;
        WeaponType weapon;
    };
    // The shift to the right and down is length times k: 60 * 0.005 = 0.3, but 40 * 0.03 = 1.2, so
    // the shorter track is displaced more. The shotgun case shows the same shift as the rifle.
    const Case cases[] = {{60.0f, 0.005f, WeaponType::Riflt},
                          {40.0f, 0.03f, WeaponType::Riflt},
                          {40.0f, 0.03f, WeaponType::Shotgun}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ArrowObject* a = Arrow();
        const glm::vec3 start{0, 1.5f, 0.5f};
        Launch(a, Record(start + glm::vec3(0, 0, c.length), 1.0f, EnvMaterials::None, HitObjectType::None,
                         c.weapon));
        // No frame has run since the launch, so this is the position set by Shoot itself. Right
        // and Up are read after it too, because the launch aims the arrow.
        const km::Transform& t = a->GetTransform();
        const glm::vec3 expected = start + c.length * (c.k * t.Right() - c.k * t.Up());
        const glm::vec3 p = t.GetPosition();
        EXPECT_NEAR(p.x, expected.x, 1e-4f);
        EXPECT_NEAR(p.y, expected.y, 1e-4f);
        EXPECT_NEAR(p.z, expected.z, 1e-4f);
        EXPECT_EQ(t.GetParent(), nullptr) << "it flies in world space";
        // The holder is remembered in mParent when the arrow is detached, which is what a later
        // ResetParent can return it to.
        EXPECT_EQ(a->mParent.Get(), holder);
        EXPECT_EQ(a->GetGameObject()->GetLayer(), km::Layers::NameToLayer("Arrow"));
        km::GameObject::Destroy(a->GetGameObject());
        Frames(1);
    }
}

TEST_F(ArrowFlightTest, AShotgunEndsItsTrackOnceInTheFrameAfterItsLastHit) {
    struct Case {
        int hits;
        int64_t endAfterLaunch;
    };
    // The -1 is not read: with hits, the end is measured from the second hit and not from the
    // launch. Without hits the track ends two frames after the launch.
    const Case cases[] = {{2, -1}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        ends.clear();
        applied.clear();
        camera->collisions.clear();
        ArrowObject* a = Arrow();
        auto d = Record({0, 1.5f, 40}, 0.2f, EnvMaterials::None, HitObjectType::None, WeaponType::Shotgun);
        if (c.hits) {
            // Times 0.03 and 0.04 s fall in frames 2 and 3, so the end of track comes in frame 4.
            // The landing needs 0.19 s and comes around frame 12, well after it.
            AddHit(*d, TargetAt("A", 20), 0.03f);
            AddHit(*d, TargetAt("B", 21), 0.04f);
        }
        Launch(a, d);
        Frames(20);
        ASSERT_EQ(ends.size(), 1u) << "once";
        if (c.hits) {
            ASSERT_EQ(applied.size(), 2u);
            EXPECT_EQ(ends[0], applied[1].frame + 1);
        } else {
            EXPECT_EQ(ends[0], launchFrame + c.endAfterLaunch);
        }
        ASSERT_EQ(camera->collisions.size(), 1u);
        EXPECT_GT(camera->collisions[0].frame, ends[0]) << "the arrow lands later";
        int endLines = 0;
        for (const auto& l : TraceLines("shot"))
            endLines += l.ends_with(" shot end");
        EXPECT_EQ(endLines, 1);
        km::GameObject::Destroy(a->GetGameObject());
        Frames(1);
        // TraceLines reads everything collected so far, so the lines of this case must go before
        // the next one counts its own "shot end".
        trace_.clear();
    }
}

TEST_F(ArrowFlightTest, AShotgunArrowStillActiveAfterLandingIsGoneFiveRealSecondsLater) {
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        camera->collisions.clear();
        ArrowObject* a = Arrow();
        // A handle is kept instead of a pointer because it reads null once the object is
        // destroyed, which is the very thing tested.
        const km::Handle<km::GameObject> obj = a->GetGameObject()->GetHandle();
        Launch(a, Record({0, 1.5f, 40}, 0.05f, EnvMaterials::None, HitObjectType::None, WeaponType::Shotgun));
        while (camera->collisions.empty())
            Frames(1);
        // With the time scale at 0, game time stands still while real time runs on. The arrow has
        // to vanish after the same number of frames in both cases.
        if (pause) km::Time::SetTimeScale(0.0);
        Frames(299);  // 4.98 s of real time
        EXPECT_NE(obj.Get(), nullptr);
        Frames(2);
        EXPECT_EQ(obj.Get(), nullptr);
        // Put back before the next flight, which would not move at scale 0.
        km::Time::SetTimeScale(1.0);
    }
}

TEST_F(ArrowFlightTest, ANegativeHitShowsItsScoreInRedAtTheHitPoint) {
    // The damage number is built from a resource, so this test needs the real content folder.
    km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
    ArrowObject* a = Arrow();
    TargetObject* t = TargetAt("Bad", 20);
    auto d = Record({0, 1.5f, 40}, 0.1f);
    AddHit(*d, t, 0.02f, -10);
    Launch(a, d);
    Frames(10);
    km::GameObject* node = km::GameObject::Find("DamageTextTrans");
    ASSERT_NE(node, nullptr);
    // One child under the node means one number for the one negative hit. The hit falls in the
    // second frame, and the number has to be still there at the tenth.
    ASSERT_EQ(node->GetTransform().GetChildCount(), 1);
    km::GameObject* item = node->GetTransform().GetChild(0)->GetGameObject();
    const km::TextMesh* text = item->GetComponentInChildren<km::TextMesh>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "-10");
    EXPECT_EQ(text->GetColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(text->GetFontSize(), 10);
    // The number stands three units above the target's world position, which AddHit also passes as
    // the hit's point.
    EXPECT_EQ(item->GetTransform().GetPosition(), t->getWorldPos() + glm::vec3(0, 3, 0));
}

TEST_F(ArrowFlightTest, AZeroFlightTimeLandsAtTheEndPointInTheFirstStep) {
    // Dividing by a flight time of 0 gives no finite progress, and a negative one would run it
    // backwards. Both have to count as a finished flight, which the finite checks on the head
    // confirm.
    for (const float flight : {0.0f, -1.0f}) {
        SCOPED_TRACE(flight);
        camera->collisions.clear();
        ArrowObject* a = Arrow();
        Launch(a, Record({0, 1.5f, 80}, flight, EnvMaterials::grass, HitObjectType::Wall));
        Frames(1);
        ASSERT_EQ(camera->collisions.size(), 1u);
        const glm::vec3 head = a->arrowHeader->GetTransform().GetPosition();
        EXPECT_TRUE(std::isfinite(head.x) && std::isfinite(head.y) && std::isfinite(head.z));
        EXPECT_NEAR(head.z, 80.0f, 1e-3f);
        km::GameObject::Destroy(a->GetGameObject());
        Frames(1);
    }
}

TEST_F(ArrowFlightTest, AHitWhoseTargetIsGoneIsSkippedWithOneWarning) {
    ArrowObject* a = Arrow();
    TargetObject* gone = TargetAt("Gone", 10);
    TargetObject* kept = TargetAt("Kept", 20);
    auto d = Record({0, 1.5f, 40}, 0.1f);
    AddHit(*d, gone, 0.01f);
    AddHit(*d, kept, 0.02f);
    const int goneId = gone->ID();
    (*d->listResults)[0].id = goneId + 100000;  // names no target of the round
    Launch(a, d);
    Frames(10);
    EXPECT_EQ(CountLog("no longer holds", km::LogLevel::Warning), 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].target, kept);
    // The skipped hit was due in frame 1 and the kept one, at 0.02 s, in frame 2. It arrives on
    // time, so the skip cost no extra frame.
    EXPECT_EQ(applied[0].frame, launchFrame + 2) << "the index moved on in the frame of the skip";
    EXPECT_EQ(camera->collisions.size(), 1u);
}

TEST_F(ArrowFlightTest, AnArrowInactiveAtLaunchSettlesItsRecordAtOnce) {
    for (const WeaponType weapon : {WeaponType::Riflt, WeaponType::Shotgun}) {
        SCOPED_TRACE(static_cast<int>(weapon));
        applied.clear();
        ends.clear();
        camera->collisions.clear();
        km::GameObject* off = km::GameObject::Create("Off");
        // The arrow's own flag stays on; it is inactive through this parent, two levels up.
        // Per-frame work cannot run there, so Shoot has to settle the whole record before it
        // returns.
        off->SetActive(false);
        ArrowObject* a = Arrow(off);
        TargetObject* t1 = TargetAt("A", 10);
        TargetObject* t2 = TargetAt("B", 20);
        auto d = Record({0, 1.5f, 40}, 0.1f, EnvMaterials::None, HitObjectType::Target, weapon);
        AddHit(*d, t1, 0.01f);
        AddHit(*d, t2, 0.02f);
        a->final_to = t2;
        Launch(a, d);
        EXPECT_EQ(CountLog("is not active in the scene", km::LogLevel::Error), 1);
        ASSERT_EQ(applied.size(), 2u) << "at once, before any frame";
        EXPECT_EQ(applied[0].target, t1);
        EXPECT_EQ(applied[1].target, t2);
        ASSERT_EQ(camera->collisions.size(), 1u);
        EXPECT_EQ(camera->collisions[0].target, t2);
        EXPECT_NEAR(a->arrowHeader->GetTransform().GetPosition().z, 40.0f, 1e-3f);
        // The shotgun still reports its own end of track on this path, while the rifle leaves it
        // to the camera as in a normal flight.
        EXPECT_EQ(ends.size(), weapon == WeaponType::Shotgun ? 1u : 0u);
        // Cleared so that the next weapon's single error is counted on its own.
        ClearLog();
        km::GameObject::Destroy(off);
        Frames(1);
    }
}

TEST_F(ArrowFlightTest, ASecondLaunchStartsASecondFlightAndStopsNone) {
    ArrowObject* a = Arrow();
    Launch(a, Record({0, 1.5f, 40}, 0.5f));
    Launch(a, Record({0, 1.5f, 40}, 0.5f));
    // Both flights are hosted on the same arrow at once. Each lasts 30 frames, so 40 frames bring
    // two landings.
    EXPECT_EQ(km::Routines::HostedCount(a->GetGameObject()), 2);
    Frames(40);
    EXPECT_EQ(camera->collisions.size(), 2u);
}

TEST_F(ArrowFlightTest, ResetParentReturnsAnArrowToItsHolderButLeavesAShotgunArrowDetached) {
    for (const WeaponType weapon : {WeaponType::Riflt, WeaponType::Shotgun}) {
        SCOPED_TRACE(static_cast<int>(weapon));
        ArrowObject* a = Arrow();
        Launch(a, Record({0, 1.5f, 40}, 0.05f, EnvMaterials::None, HitObjectType::None, weapon));
        // Five frames are enough for the three-frame flight to land before the reset.
        Frames(5);
        a->ResetParent();
        EXPECT_FALSE(a->GetGameObject()->IsActiveSelf());
        // Shoot detached both arrows. The reset deactivates both but hangs only the rifle's back
        // under its holder.
        EXPECT_EQ(a->GetTransform().GetParent(),
                  weapon == WeaponType::Shotgun ? nullptr : &holder->GetTransform());
        km::GameObject::Destroy(a->GetGameObject());
        Frames(1);
    }
}

TEST_F(ArrowFlightTest, CreationClosesTheBodyAndAddsTheGroundStop) {
    ArrowObject* a = Arrow();
    EXPECT_FLOAT_EQ(a->CurrArrowLength(), 1.0f);
    // A new arrow starts closed to physics: kinematic, without gravity and with its collider off.
    // A bounce turns all three round, so these are the values it starts from.
    EXPECT_TRUE(a->arrowRigid->IsKinematic());
    EXPECT_FALSE(a->arrowRigid->GetUseGravity());
    EXPECT_FALSE(a->arrowCollider->IsEnabled());
    EXPECT_NE(a->GetGameObject()->GetComponent<corvane::CloseColliderOnGround>(), nullptr);
}

TEST_F(ArrowFlightTest, FakeArrowsFillTheHoldersAfterTheFirstSpreadAtLaunchAndGoOnABounce) {
    ArrowObject* a = Arrow();
    // Entry 0 is the real arrow's own holder. Fakes are hung from entry 1 on, so slot i goes under
    // holders[i + 1].
    std::vector<km::Handle<km::GameObject>> holders = {holder->GetHandle()};
    for (int i = 1; i < 3; ++i)
        holders.push_back(km::GameObject::Create("Holder" + std::to_string(i))->GetHandle());
    // A count of 0 is refused and sets nothing up, so the call with 2 that follows still succeeds.
    EXPECT_FALSE(a->InitFakeArrowArray(0));
    ASSERT_TRUE(a->InitFakeArrowArray(2));
    std::vector<ArrowObject*> fakes;
    // Three fakes for two slots: the third call finds no room and has to leave its arrow alone.
    for (int i = 0; i < 3; ++i) {
        fakes.push_back(Arrow());
        a->AddFakeArrow(fakes.back(), holders);
    }
    EXPECT_EQ(fakes[0]->GetTransform().GetParent(), &holders[1]->GetTransform());
    EXPECT_EQ(fakes[1]->GetTransform().GetParent(), &holders[2]->GetTransform());
    // `holder` was replaced by the last Arrow() call, so here it is the third fake's own holder
    // and not the real arrow's.
    EXPECT_EQ(fakes[2]->GetTransform().GetParent(), &holder->GetTransform()) << "no slot left: it stays";
    EXPECT_FALSE(a->InitFakeArrowArray(2)) << "every slot holds an arrow";
    // The re-arming puts slot i under holder count - 1 - i.
    a->ResetSubArrowObject();
    // With three holders, slot 0 goes to 3 - 1 - 0 = 2 and slot 1 to 1, which swaps the two fakes
    // compared with their first places.
    EXPECT_EQ(fakes[0]->GetTransform().GetParent(), &holders[2]->GetTransform());
    EXPECT_EQ(fakes[1]->GetTransform().GetParent(), &holders[1]->GetTransform());

    Launch(a, Record({0, 1.5f, 100}, 0.1f, EnvMaterials::concrete, HitObjectType::Wall, WeaponType::Shotgun));
    for (int i = 0; i < 2; ++i) {
        // At launch the fakes move from their holders to the real arrow, within 0.3 of its centre,
        // so they travel with it.
        EXPECT_EQ(fakes[i]->GetTransform().GetParent(), &a->GetTransform()) << i;
        EXPECT_LE(glm::length(fakes[i]->GetTransform().GetLocalPosition()), 0.3f + 1e-5f);
        EXPECT_TRUE(fakes[i]->GetGameObject()->IsActiveInHierarchy());
    }
    // Taken while the fake is surely alive; after the release nothing else here tells when it is
    // destroyed.
    const km::Handle<km::GameObject> released = fakes[0]->GetGameObject()->GetHandle();
    Frames(8);
    ASSERT_EQ(camera->collisions.size(), 1u);
    EXPECT_FALSE(a->fakeArrows.has_value()) << "the bounce sends them off and drops the array";
    EXPECT_EQ(fakes[0]->GetTransform().GetParent(), nullptr);
    EXPECT_FALSE(fakes[0]->arrowRigid->IsKinematic());
    // The bounce comes at about frame 6 and 5 s are 300 frames, so the end is due near frame 306.
    // The 8 frames before and these 300 make 308.
    Frames(300);
    EXPECT_EQ(released.Get(), nullptr) << "destroyed 5 s after their release";
}

}  // namespace
}  // namespace shootingtest
