// The follow camera with a real projectile: the choice of track, the frame in which each kind of
// shot ends (once), a second track without a reset, the depth limit of FollowHalf, the aim of the
// miss move after a pass-through track, and the close-up after a Look track.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/record/ShootData.h"
#include "src/shooting/ShootingFixture.h"
#include "targets/behaviours/TargetExplodEffect.h"

namespace shootingtest {
namespace {

using Track = LocalMoveCamera::TrackMethod;

// Gives each test a follow camera and the means to fire at it: arrows, shot records, targets and
// hits. Two records are compared afterwards: ends holds the frame of every CameraTrackFinished
// call, and the captured "shot" trace lines carry the frames of landings, hits and tracks.
class LocalMoveCameraTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        CaptureTrace();
        km::GameObject* obj = km::GameObject::Create("Trackor");
        // Kept inactive until curCamera is set, so the follow camera does not go live without its
        // view.
        obj->SetActive(false);
        auto* view = obj->AddComponent<km::Camera>();
        cam = obj->AddComponent<LocalMoveCamera>();
        cam->curCamera = view->GetHandleAs<km::Camera>();
        obj->SetActive(true);
        // Stores the frame instead of a flag, so a test can check both when a track ended and that
        // it ended just once. Tests that fire several shots clear the list between them.
        cam->CameraTrackFinished = [this] { ends.push_back(km::Time::FrameCount()); };
    }

    // An arrow under a holder: head 0.5 in front of its centre.
    ArrowObject* Arrow() {
        km::GameObject* holder = km::GameObject::Create("Holder");
        km::GameObject* root = km::GameObject::Create("Arrow");
        // The arrow stays inactive until all its handles are assigned; they are in place when its
        // components come alive.
        root->SetActive(false);
        root->GetTransform().SetParent(&holder->GetTransform(), false);
        const auto child = [&](const char* name, float z) {
            km::GameObject* c = km::GameObject::Create(name);
            c->GetTransform().SetParent(&root->GetTransform(), false);
            c->GetTransform().SetLocalPosition({0, 0, z});
            return c;
        };
        auto* a = root->AddComponent<ArrowObject>();
        a->arrowHeader = child("Header", 0.5f)->GetHandle();
        a->arrowHeaderTail = child("HeaderTail", 0.35f)->GetHandle();
        a->arrowCenter = child("Center", 0.0f)->GetHandle();
        a->arrowAnim = child("Model", 0.0f)->AddComponent<km::ClipPlayer>()->GetHandleAs<km::ClipPlayer>();
        a->arrowRigid = root->AddComponent<km::Rigidbody>()->GetHandleAs<km::Rigidbody>();
        auto* col = root->AddComponent<km::BoxCollider>();
        // One unit long and centred on the root, so the collider's front face lies at z 0.5, level
        // with Header.
        col->SetSize({0.05f, 0.05f, 1.0f});
        a->arrowCollider = col->GetHandleAs<km::Collider>();
        root->SetActive(true);
        return a;
    }
    // A record from (0, 1.5, 0.5) to `end` over `flight` seconds, without hits.
    std::shared_ptr<ShootData> Record(const glm::vec3& end, float flight,
                                      HitObjectType type = HitObjectType::Target,
                                      WeaponType weapon = WeaponType::Riflt,
                                      EnvMaterials mat = EnvMaterials::wood) {
        const glm::vec3 start{0, 1.5f, 0.5f};
        // The fourth point is the middle of the straight line: for an end at (0, 1.5, 40) it is
        // (0, 1.5, 20.25). The weapon is not among the arguments and is set afterwards.
        auto d = std::make_shared<ShootData>(
            ShootData::GetData(start, end, end, (start + end) * 0.5f, flight, mat, type, 0));
        d->weaponType = weapon;
        return d;
    }
    // The box is centred at height 1.5, the height at which Record starts, so a level flight along
    // z passes through its middle.
    TargetObject* TargetAt(const char* name, float z, TargetAttribs attrib) {
        return Target(Box(name, {0, 1.5f, z}, {1, 1, 0.2f}), attrib);
    }
    // Appends a hit at `time` seconds into the flight; the target's shape must carry a collider.
    // The containPenetrative and containUnPenetrative flags are not touched, so a test that
    // depends on them sets them itself.
    void AddHit(ShootData& d, TargetObject* t, float time) {
        km::Collider* col = t->m_objShape->GetComponent<km::Collider>();
        d.listResults->push_back(
            ShootResult::GetData(t->ID(), {0, 0, 1}, t->getWorldPos(), time, -1, 10, col));
    }
    // Launches as the shooter does: the flight, then the track; `method` replaces the drawn track
    // (Invalid keeps what OnTrackEx chose).
    ArrowObject* Launch(const std::shared_ptr<ShootData>& d, TargetObject* finalTo,
                        Track method = Track::Invalid, bool follow = true) {
        ArrowObject* a = Arrow();
        a->final_to = finalTo;
        // Taken before the shot, as the base for frame counts that start at the launch.
        launchFrame = km::Time::FrameCount();
        a->Shoot(d, mgr.get(), 0.0f, cam);
        cam->OnTrackEx(d, a->arrowHeader.Get(), mgr.get(), finalTo, follow);
        if (method != Track::Invalid) {
            // The drawn track's routine is stopped before the method is replaced; otherwise it
            // would go on moving the camera while the impact is handled as the end of another
            // track.
            km::Routines::Stop(cam->CorTrack);
            cam->m_trackMethod = method;
        }
        return a;
    }
    // The frame of the first `shot <name>` line, -1 when none.
    int64_t FrameOf(std::string_view name) const {
        for (const auto& l : TraceLines("shot"))
            if (l.find(" shot " + std::string(name)) != std::string::npos) return std::stoll(l.substr(1));
        return -1;
    }
    // Unlike FrameOf, the name must run to the end of the line, so "end" does not count a line
    // that goes on after it.
    int Count(std::string_view line) const {
        int n = 0;
        for (const auto& l : TraceLines("shot"))
            n += l.ends_with(" shot " + std::string(line));
        return n;
    }

    LocalMoveCamera* cam = nullptr;
    std::vector<int64_t> ends;
    int64_t launchFrame = 0;
};

TEST_F(LocalMoveCameraTest, TheTrackIsDrawnFromTheCandidatesOfTheShot) {
    struct Case {
        const char* name;
        WeaponType weapon;
        bool hits;
        bool fruit;
        float depth;
        std::set<Track> tracks;
    };
    // Each set must be matched exactly, with no candidate missing and none extra. The depth rows
    // bracket the limits: FollowHalf is possible at 40 but not at 30, Follow at 60 but not at 40.
    // The last four rows keep depth 60, so only the changed property can narrow the choice.
    const Case cases[] = {
        {"depth 40", WeaponType::Riflt, true, false, 40.0f, {Track::FollowHalf, Track::Look}},
        {"depth 60", WeaponType::Riflt, true, false, 60.0f, {Track::FollowHalf, Track::Follow, Track::Look}},
        {"depth 30", WeaponType::Riflt, true, false, 30.0f, {Track::Look}},
        {"no hits", WeaponType::Riflt, false, false, 60.0f, {Track::Look}},
        {"an exploding fruit", WeaponType::Riflt, true, true, 60.0f, {Track::Look}},
        {"shotgun", WeaponType::Shotgun, true, false, 60.0f, {Track::Look}},
        {"machine gun", WeaponType::Machinegun, true, false, 60.0f, {Track::Invalid}},
    };
    TargetObject* t = TargetAt("T", 20.0f, TargetAttribs::ExistByRound);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<Track> seen;
        // Scripted draws: the same forty seeds for every row.
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            km::Random::Global().Seed(seed);
            auto d = Record({0, 1.5f, c.depth}, 0.5f, HitObjectType::Target, c.weapon);
            if (c.hits) AddHit(*d, t, 0.2f);
            d->mIsFruitHitted = c.fruit;
            // Needed for every draw: without a reset, OnTrackEx keeps the first track and draws
            // nothing new.
            cam->OnReset();
            cam->OnTrackEx(d, nullptr, mgr.get(), nullptr, true);
            seen.insert(cam->m_trackMethod);
            // No frames run in this loop, so the routine just started is stopped before the next
            // seed starts another.
            km::Routines::Stop(cam->CorTrack);
        }
        EXPECT_EQ(seen, c.tracks);
    }
    // One line for each seed of the machine-gun row; the other rows add none.
    EXPECT_EQ(Count("track Invalid"), 40) << "a machine-gun track is traced as Invalid";
}

// Frames at 1/60 s from the landing (`shot land`, frame E) to the end of track.
TEST_F(LocalMoveCameraTest, EachKindOfShotEndsOnceInItsFrame) {
    // Stop and Hidden end the flight in a target, Through passes one before stopping in a second,
    // and None lists no hit at all.
    enum class Hit { Stop, Hidden, Through, None };
    struct Case {
        const char* name;
        WeaponType weapon;
        Hit hit;
        Track track;
        int afterLanding;
    };
    // At 1/60 s a frame, 72 frames are 1.2 s, 42 are 0.7 s and 36 are 0.6 s. A value of 0 means
    // the track ends in the landing frame itself.
    const Case cases[] = {
        {"stopping target, arrow visible", WeaponType::Riflt, Hit::Stop, Track::Look, 72},
        {"arrow hidden in the target", WeaponType::Riflt, Hit::Hidden, Track::Look, 13},
        {"through a penetrable target", WeaponType::Riflt, Hit::Through, Track::Look, 42},
        {"no target", WeaponType::Riflt, Hit::None, Track::Look, 0},
        {"no target after FollowHalf", WeaponType::Riflt, Hit::None, Track::FollowHalf, 36},
        {"machine gun with a target", WeaponType::Machinegun, Hit::Stop, Track::Invalid, 1},
        {"machine gun without", WeaponType::Machinegun, Hit::None, Track::Invalid, 0},
        {"sniper rifle, stopping target", WeaponType::Sniper, Hit::Stop, Track::FollowHalf, 72},
    };
    float z = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace_.clear();
        ends.clear();
        cam->OnReset();
        // Every case moves 5 further out, as the boxes of earlier cases are not removed. The first
        // case has z = 25, with its stopping target and the end of the flight at 27.
        z += 5.0f;
        TargetObject* stop = TargetAt("Stop", z + 2.0f, TargetAttribs::ExistByRound);
        // Without a hit the shot is recorded as landing in grass. The box still stands at the end
        // point, but it is not in the record's results.
        auto d = Record({0, 1.5f, z + 2.0f}, 0.1f,
                        c.hit == Hit::None ? HitObjectType::Ground : HitObjectType::Target, c.weapon,
                        c.hit == Hit::None ? EnvMaterials::grass : EnvMaterials::wood);
        TargetObject* finalTo = nullptr;
        if (c.hit == Hit::Through) {
            // Hit at half the flight time and 2 in front of the stopping target, so this hit
            // precedes the one at 0.1 s.
            AddHit(*d, TargetAt("Pen", z, TargetAttribs::IsPenetrative), 0.05f);
            d->containPenetrative = true;
        }
        if (c.hit != Hit::None) {
            if (c.hit == Hit::Hidden) {
                // With this effect as its player the target hides the arrow that hits it, which
                // the last check of the loop confirms.
                stop->aniPlayer =
                    stop->m_objShape->AddComponent<TargetExplodEffect>()->GetHandleAs<AnimationPlayer>();
                stop->Life(5);  // a character loses life by a hit: it lives on to keep the arrow hidden
            }
            AddHit(*d, stop, 0.1f);
            d->containUnPenetrative = true;
            finalTo = stop;
        }
        ArrowObject* a = Launch(d, finalTo, c.track);
        // The flight takes about 6 frames and the longest wait 72, so 120 frames leave room for a
        // wrong second end to show up.
        Frames(120);
        const int64_t land = FrameOf("land");
        // Also fails when there was no landing, since FrameOf then gives -1.
        ASSERT_GT(land, launchFrame);
        ASSERT_EQ(ends.size(), 1u) << ::testing::PrintToString(TraceLines("shot"));
        EXPECT_EQ(ends[0] - land, c.afterLanding);
        EXPECT_EQ(Count("end"), 1);
        EXPECT_EQ(a->GetGameObject()->IsActiveSelf(), c.hit != Hit::Hidden);
    }
}

TEST_F(LocalMoveCameraTest, AShotgunShotIsEndedByItsArrowAlone) {
    for (const bool hits : {true, false}) {
        SCOPED_TRACE(hits);
        trace_.clear();
        ends.clear();
        cam->OnReset();
        auto d = Record({0, 1.5f, 40}, 0.1f, HitObjectType::Target, WeaponType::Shotgun);
        TargetObject* stop = hits ? TargetAt("Stop", 40.0f, TargetAttribs::ExistByRound) : nullptr;
        if (stop) AddHit(*d, stop, 0.05f);
        // The track is left as drawn, which for a shotgun is Look, and finalTo is null when
        // nothing is hit.
        Launch(d, stop);
        Frames(120);
        EXPECT_EQ(Count("track Look"), 1);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(Count("end"), 1);
        // Later lines overwrite earlier ones, so this ends up as the frame of the last hit. The
        // end is due one frame after it; without hits it is due two frames after the launch.
        int64_t lastHit = -1;
        for (const auto& l : TraceLines("shot"))
            if (l.find(" shot hit ") != std::string::npos) lastHit = std::stoll(l.substr(1));
        EXPECT_EQ(ends[0], hits ? lastHit + 1 : launchFrame + 2);
    }
}

// Without OnReset a second launch keeps the first track's values; its impact is handled and ends
// as its weapon's shots do.
TEST_F(LocalMoveCameraTest, ASecondTrackWithoutAResetOnlyStoresTheFollowFlag) {
    TargetObject* stop = TargetAt("Stop", 50.0f, TargetAttribs::ExistByRound);
    auto first = Record({0, 1.5f, 50}, 0.1f, HitObjectType::Target, WeaponType::Riflt);
    AddHit(*first, stop, 0.1f);
    // The first shot runs to its end and leaves the camera in Focus. The values copied below
    // belong to this track and must survive both later launches.
    Launch(first, stop, Track::Look, true);
    Frames(120);
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_EQ(cam->curStatus, LocalMoveCamera::status::Focus);
    const Track method = cam->m_trackMethod;
    const glm::vec3 target = cam->m_targetPos;
    const glm::vec3 wind = cam->m_windPos;
    for (const WeaponType weapon : {WeaponType::Shotgun, WeaponType::Machinegun}) {
        SCOPED_TRACE(static_cast<int>(weapon));
        ends.clear();
        trace_.clear();
        // Ends at another place, (3, 1.5, 80) instead of (0, 1.5, 50), so a track that was set up
        // anew would change the stored points. The follow flag differs as well, and it is the one
        // value that should change.
        auto next = Record({3, 1.5f, 80}, 0.1f, HitObjectType::Ground, weapon, EnvMaterials::grass);
        Launch(next, nullptr, Track::Invalid, false);
        EXPECT_FALSE(cam->_followActive);
        EXPECT_EQ(cam->m_trackMethod, method);
        EXPECT_EQ(cam->m_targetPos, target);
        EXPECT_EQ(cam->m_windPos, wind);
        // The trace was cleared before this launch, so a zero count shows that no new track was
        // chosen.
        EXPECT_EQ(Count("track Look") + Count("track Invalid"), 0);
        Frames(60);
        EXPECT_EQ(ends.size(), 1u) << "the impact is still handled";
    }
}

TEST_F(LocalMoveCameraTest, AFollowHalfEndBeyondTheDepthLimitIsPulledBack) {
    TargetObject* t = TargetAt("T", 40.0f, TargetAttribs::IsPenetrative);  // Max_Tractor_Z 60
    cam->m_destSideRange = 0.0f;
    // The draw is random, so seeds are tried until one gives FollowHalf. That track's routine is
    // left running by the break, while the others are stopped; the assert after the loop catches
    // the case that no seed gave it.
    for (uint64_t seed = 1; seed < 100; ++seed) {
        km::Random::Global().Seed(seed);
        cam->OnReset();
        auto d = Record({0, 1.5f, 300}, 0.2f);
        AddHit(*d, t, 0.1f);
        cam->OnTrackEx(d, nullptr, mgr.get(), nullptr, true);
        if (cam->m_trackMethod == Track::FollowHalf) break;
        km::Routines::Stop(cam->CorTrack);
    }
    ASSERT_EQ(cam->m_trackMethod, Track::FollowHalf);
    // 30 frames are 0.5 s, well past the 0.2 s flight, so the camera has reached its end position.
    Frames(30);
    EXPECT_NEAR(cam->GetTransform().GetPosition().z, 60.0f, 1e-3f) << "300 - 30 limited to 60";
}

// After a pass-through track (aimed at the first hit), a ground miss moves toward the wind end
// when it lies past depth 250, else toward the track's point.
TEST_F(LocalMoveCameraTest, AGroundMissAimsAtTheWindEndOnlyWhenItIsFar) {
    struct Case {
        float windDepth;
        bool atWind;
    };
    // One depth on each side of the limit of 250.
    const Case cases[] = {{300.0f, true}, {200.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windDepth);
        cam->OnReset();
        TargetObject* pen = TargetAt("Pen", 30.0f, TargetAttribs::IsPenetrative);
        // The end lies 150 to the side while the target stands at x 0, so the two directions are
        // far enough apart to tell which one the camera faces.
        auto d = Record({150, 0.0f, c.windDepth}, 0.1f, HitObjectType::Ground, WeaponType::Riflt,
                        EnvMaterials::grass);
        AddHit(*d, pen, 0.05f);
        d->containPenetrative = true;
        cam->OnTrackEx(d, nullptr, mgr.get(), nullptr, true);
        ASSERT_EQ(cam->m_targetPos, pen->getWorldPos());
        // Puts the camera by hand into the state that a finished FollowHalf track leaves, last
        // look point included, so the miss move can be tested without flying the shot.
        km::Routines::Stop(cam->CorTrack);
        cam->m_trackMethod = Track::FollowHalf;
        cam->m_lastLookAtPos = cam->m_targetPos;
        ends.clear();
        // Called directly with no target, as for a ground miss. The 40 frames that follow cover
        // the 36 that such an end takes after FollowHalf.
        cam->OnCollision(nullptr, Arrow(), d, mgr.get());
        Frames(40);
        ASSERT_EQ(ends.size(), 1u);
        const glm::vec3 at = cam->GetTransform().GetPosition();
        const glm::vec3 look = cam->GetTransform().Forward();
        // Both values are cosines of the angle between the view and a direction; the larger one
        // belongs to the point the camera faces more closely.
        const float toWind = glm::dot(look, glm::normalize(d->fireDestPos - at));
        const float toTarget = glm::dot(look, glm::normalize(cam->m_targetPos - at));
        EXPECT_EQ(toWind > toTarget, c.atWind) << toWind << " " << toTarget;
    }
}

TEST_F(LocalMoveCameraTest, ALookTrackCutsToACloseUpAfterTheWait) {
    TargetObject* stop = TargetAt("Stop", 50.0f, TargetAttribs::ExistByRound);
    auto d = Record({0, 1.5f, 50}, 0.1f);
    AddHit(*d, stop, 0.1f);
    d->containUnPenetrative = true;
    Launch(d, stop, Track::Look, true);
    // Steps one frame at a time to stop right at the landing, so the wait below is counted from
    // there. The limit of 30 frames keeps a shot that never lands from looping forever.
    while (FrameOf("land") < 0 && km::Time::FrameCount() < launchFrame + 30)
        Frames(1);
    ASSERT_GT(FrameOf("land"), 0);
    // The wait is 12 frames, 0.2 s: after 11 the track method is still set, and the twelfth makes
    // the cut and sets it to Invalid.
    Frames(11);
    EXPECT_NE(cam->m_trackMethod, Track::Invalid) << "still waiting";
    Frames(1);
    // The offset is turned into the shot's direction: 12 back from the target and 1 to the side.
    // With a target at (0, 1.5, 50) and a direction along +z the camera belongs at (-1, 1.5, 38).
    const glm::vec3 expect =
        cam->m_targetPos + km::math::LookRotation(cam->m_direction) * glm::vec3(-1, 0, -12);
    EXPECT_NEAR(glm::distance(cam->GetTransform().GetPosition(), expect), 0.0f, 1e-3f);
    EXPECT_EQ(cam->m_trackMethod, Track::Invalid);
}

}  // namespace
}  // namespace shootingtest
