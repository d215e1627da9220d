// The scope and shot animations on a full rig made in code: the zoom's easing and its ends, the
// breath sound the end of a zoom allows again, the blur, the camera reset, the tilted scope, the
// scope's field of view from its talent, the frames of the firing animation, and the choice of
// view that launches the projectile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/schedule/Routine.h"
#include "frame/sound/SoundLoader.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/record/ShootData.h"
#include "shooting/tuning/GamePredata.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

// The four fields of view all differ (50, 40, 30 and 20), so a failed check shows which source a
// camera took its value from.
constexpr float kEyeFov = 50.0f;
constexpr float kGunFov = 40.0f;
constexpr float kRowEyeFov = 30.0f;  // the weapon row's ready field of view
constexpr float kReadyFov = 20.0f;   // the tuning's gun camera ready field of view
// Depth the eye camera moves to when zoomed in; the rig starts it at a smaller z, so the move can
// be seen.
constexpr float kReadyZ = 0.3f;
constexpr float kFocusDelay = 0.05f;  // 3 frames

// Runs the camera and shot animations frame by frame on a rig that FullRig completes. Tests start
// an animation by a direct call on the Shooter, advance the frames and compare cameras, blurs and
// projectile with the values set here. Tuning and the scope flag are static and shared between
// rigs, so both are written again for every rig.
class ShooterAnimationsTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        CaptureTrace();
        Tune();
    }

    // Writes the shared tuning object. It runs in SetUp and again in FullRig, because creating an
    // arm overwrites these values.
    static void Tune() {
        GamePredata& g = GamePredata::Instance();
        g.ShootingFocusDelay = kFocusDelay;
        g.EyeCamReadyFOV = kReadyFov;
        g.EyeCamReadyPosZ = kReadyZ;
        // The maximum is the smaller angle: a fully grown talent narrows the view to 10, and level
        // 0 leaves it at 30.
        g.ScopeFOVMax = 10.0f;
        g.ScopeFOVMin = 30.0f;
    }

    // The fixture's rig completed: gun and scope cameras, both blurs, the follow camera, an arm, a
    // projectile under a holder; the un-zoomed values taken as the match takes them.
    Shooter* FullRig(WeaponType type = WeaponType::Riflt, int weaponId = 81, bool scope = false) {
        Shooter* s = Rig(type);
        km::GameObject* eyeObj = s->eyeCamera->GetGameObject();
        eyeObj->GetComponent<km::Camera>()->fieldOfView = kEyeFov;
        // The new parts hang beside the eye camera under its parent, so they share its frame of
        // reference and do not follow its zoom movement.
        km::GameObject* holder = eyeObj->GetTransform().GetParent()->GetGameObject();
        const auto make = [&](const char* name) {
            km::GameObject* o = km::GameObject::Create(name);
            o->GetTransform().SetParent(&holder->GetTransform(), false);
            return o;
        };
        auto* gun = make("GunCamera")->AddComponent<km::Camera>();
        gun->fieldOfView = kGunFov;
        s->gunCamera = gun->GetHandleAs<km::Camera>();
        s->scopeCam = make("ScopeCamera")->AddComponent<km::Camera>()->GetHandleAs<km::Camera>();
        auto* blur = eyeObj->AddComponent<km::ImageEffect>();
        // Both blurs start switched off, so one found on later was switched on by the code under
        // test.
        blur->SetEnabled(false);
        s->blurEffect = blur->GetHandleAs<km::ImageEffect>();
        auto* tilt = make("TiltBlur")->AddComponent<km::ImageEffect>();
        tilt->SetEnabled(false);
        s->blurEffectNoScope = tilt->GetHandleAs<km::ImageEffect>();
        s->orginalBlurEffectAmount = 0.8f;
        km::GameObject* track = make("Trackor");
        auto* trackCam = track->AddComponent<km::Camera>();
        // Off at first: the follow camera being on is how Followed recognises the followed view.
        trackCam->SetEnabled(false);
        camera = track->AddComponent<LocalMoveCamera>();
        camera->curCamera = trackCam->GetHandleAs<km::Camera>();
        s->camTrack = camera->GetHandleAs<LocalMoveCamera>();
        auto* arm = make("Arm")->AddComponent<ArmController>();
        Tune();  // a new arm publishes its own values
        // A static flag, not a property of this arm. It is set for every rig, otherwise the value
        // from the previous one would carry over.
        ArmController::hasScope() = scope;
        s->armCtrl = arm->GetHandleAs<ArmController>();
        arrowHolder = make("ArrowHolder");
        km::GameObject* arrowObj = km::GameObject::Create("Arrow");
        arrowObj->GetTransform().SetParent(&arrowHolder->GetTransform(), false);
        // Kept inactive while the header is attached, so that the projectile is complete when its
        // component wakes.
        arrowObj->SetActive(false);
        auto* arrow = arrowObj->AddComponent<ArrowObject>();
        km::GameObject* head = km::GameObject::Create("Header");
        head->GetTransform().SetParent(&arrowObj->GetTransform(), false);
        head->GetTransform().SetLocalPosition({0, 0, 0.5f});
        arrow->arrowHeader = head->GetHandle();
        arrowObj->SetActive(true);
        s->mArrowObj = arrow->GetHandleAs<ArrowObject>();
        // The reset returns to these values, so they must be taken here, before a zoom has changed
        // the cameras.
        s->original_Fov = kEyeFov;
        s->original_gun_fov = kGunFov;
        s->original_Pos = eyeObj->GetTransform().GetLocalPosition();
        // Set after Rig has given the shooter its player and weapon; the eye camera's zoom target
        // comes from this row and the gun camera's from the tuning.
        s->mCurPlayer()->weapon()->eyeCamReadyFOV = kRowEyeFov;
        s->mCurPlayer()->weapon()->id = weaponId;
        return s;
    }
    km::Camera* Eye(Shooter* s) { return s->eyeCamera.Get(); }
    km::Camera* Gun(Shooter* s) { return s->gunCamera.Get(); }

    LocalMoveCamera* camera = nullptr;
    km::GameObject* arrowHolder = nullptr;
};

// ---- the zoom ----

TEST_F(ShooterAnimationsTest, TheZoomEasesToTheReadyValuesAndAShotgunKeepsItsEyeFieldOfView) {
    for (const WeaponType type : {WeaponType::Riflt, WeaponType::Shotgun}) {
        SCOPED_TRACE(static_cast<int>(type));
        Shooter* s = FullRig(type);
        s->Status(Shoot_Status::Aiming);
        s->CameraZoomIn(Gun(s), 0.2f);
        Frames(3 + 3);  // the delay, then half the duration
        // Strict bounds on both sides: the easing has begun but must not have jumped to its end.
        EXPECT_LT(Gun(s)->fieldOfView, kGunFov);
        EXPECT_GT(Gun(s)->fieldOfView, kReadyFov);
        EXPECT_GT(Eye(s)->GetTransform().GetLocalPosition().z, 0.0f);
        // The whole zoom of 0.2 s lasts 12 frames, so 20 more are enough to finish it and leave
        // the exact ready values.
        Frames(20);
        EXPECT_FLOAT_EQ(Gun(s)->fieldOfView, kReadyFov);
        EXPECT_FLOAT_EQ(Eye(s)->fieldOfView, type == WeaponType::Shotgun ? kEyeFov : kRowEyeFov);
        EXPECT_FLOAT_EQ(Eye(s)->GetTransform().GetLocalPosition().z, kReadyZ);
        EXPECT_EQ(s->aimStatus(), Aiming_Status::Aim_End);
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// The easing covers sqrt(1 - (t - 1)^2) of the way, where t is elapsed time over duration. The
// first step is a whole frame of 1/60 s, so a duration shorter than that starts beyond t = 1,
// where the curve already falls back.
TEST_F(ShooterAnimationsTest, TheZoomsShortEndsFollowTheUnclampedCurve) {
    struct Case {
        float duration;
        // The gun camera's field of view right after the focus delay (its first step), as a
        // fraction of the way to the ready value, and whether the zoom ended then.
        float fraction;
        bool endedAtOnce;
    };
    // 0.01 s: t = 1.67 gives sqrt(1 - 0.67^2) = 0.745 of the way; 0.005 s: t = 3.3 is past 2,
    // not a number, so the easing ends at once; 0 and less never enter the easing.
    const Case cases[] = {
        {0.01f, 0.745f, false}, {0.005f, 1.0f, true}, {0.0f, 1.0f, true}, {-1.0f, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Shooter* s = FullRig();
        s->Status(Shoot_Status::Aiming);
        s->CameraZoomIn(Gun(s), c.duration);
        // Two of the three delay frames; even a zoom of zero or negative length has to wait them
        // out.
        Frames(2);
        EXPECT_FLOAT_EQ(Gun(s)->fieldOfView, kGunFov) << "still in the focus delay";
        Frames(1);
        // For 0.01 s this is 40 - 20 * 0.745 = 25.1. The cases that end at once are already at 20.
        EXPECT_NEAR(Gun(s)->fieldOfView, kGunFov + (kReadyFov - kGunFov) * c.fraction, 0.01f);
        EXPECT_EQ(s->aimStatus() == Aiming_Status::Aim_End, c.endedAtOnce);
        Frames(1);
        // One frame later every duration has reached the exact ready value, including the one that
        // was at 25.1.
        EXPECT_FLOAT_EQ(Gun(s)->fieldOfView, kReadyFov);
        EXPECT_EQ(s->aimStatus(), Aiming_Status::Aim_End);
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// A finished zoom allows one breath and playing it uses that up. Three moves after each zoom
// therefore add a single sound, and the running total equals the number of zooms.
TEST_F(ShooterAnimationsTest, TheBreathSoundPlaysAtMostOncePerCompletedZoom) {
    auto& sound = Tables().Sound.emplace_back();
    sound.ID = static_cast<int>(Qel::Sound::SoundEnum::SE_READYBREATH);
    sound.name = "SE_READYBREATH";
    sound.vol = 1;
    Publish();
    Qel::Sound::SoundLoader::SetClipSource([](const std::string& path) -> km::AudioClipRef {
        // Drops the first six characters of the path to get the clip's name. The clip lasts 0.05
        // s, or 3 frames, so the 10 frames between moves let it finish and a second breath could
        // not be held back by the first still playing.
        return std::make_shared<km::AudioClip>(path.substr(6), 0.05f);
    });
    Shooter* s = FullRig();
    // Starts without permission, so the first moves show that aiming alone does not allow the
    // sound.
    s->shouldPlayBreathSound = false;
    s->Status(Shoot_Status::Aiming);
    // Counts over the whole trace since SetUp, not per zoom.
    const auto breaths = [&] {
        int n = 0;
        for (const auto& l : TraceLines("sound"))
            n += l.find(" sound SE_READYBREATH") != std::string::npos;
        return n;
    };
    const auto wiggle = [&](int moves) {
        for (int i = 0; i < moves; ++i) {
            // The position alternates between 0 and 100, so successive calls report a real
            // movement.
            s->OnInputIng(glm::vec3(i % 2 ? 100.0f : 0.0f, 0, 0));
            Frames(10);  // past the clip's tracked length
        }
    };
    wiggle(3);
    EXPECT_EQ(breaths(), 0) << "not before a zoom has ended";
    for (int zoom = 1; zoom <= 2; ++zoom) {
        // A duration of 0 skips the easing, so the zoom ends right after the 3-frame focus delay
        // and 4 frames cover it.
        s->CameraZoomIn(Gun(s), 0.0f);
        Frames(4);
        wiggle(3);
        EXPECT_EQ(breaths(), zoom);
    }
    Qel::Sound::SoundLoader::SetClipSource(nullptr);
}

// ---- blur and reset ----

TEST_F(ShooterAnimationsTest, OnlyARigWithoutAScopeAndNotAShotgunShowsTheTiltBlur) {
    struct Case {
        bool scope;
        WeaponType type;
        bool tilt;
    };
    const Case cases[] = {{false, WeaponType::Riflt, true},
                          {true, WeaponType::Riflt, false},
                          {false, WeaponType::Shotgun, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scope) + " " + std::to_string(static_cast<int>(c.type)));
        Shooter* s = FullRig(c.type, 81, c.scope);
        s->AddBlurEffect();
        // The fade takes 30 frames; the ten extra let it reach the full original strength of 0.8.
        Frames(40);
        km::ImageEffect* tilt = s->blurEffectNoScope.Get();
        EXPECT_EQ(tilt->IsEnabled(), c.tilt);
        if (c.tilt) {
            EXPECT_FLOAT_EQ(tilt->strength, 0.8f) << "faded in over 0.5 s";
        }
        // Switched on by hand, so the reset has something to undo even where AddBlurEffect left
        // this blur alone.
        s->blurEffect->SetEnabled(true);
        s->OnReset();
        EXPECT_FALSE(tilt->IsEnabled());
        EXPECT_FALSE(s->blurEffect->IsEnabled());
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// Interrupts a zoom halfway and disturbs everything the reset has to restore: both cameras off and
// the projectile moved.
TEST_F(ShooterAnimationsTest, TheResetStopsTheZoomAndPutsTheCamerasAndTheProjectileBack) {
    Shooter* s = FullRig();
    s->Status(Shoot_Status::Aiming);
    s->ZoomInCamera(0.5f);
    // Three frames of delay and about seven of the 30 easing frames, so the zoom is still running
    // when the reset comes.
    Frames(10);
    Eye(s)->SetEnabled(false);
    Gun(s)->SetEnabled(false);
    s->mArrowObj->GetTransform().SetLocalPosition({1, 2, 3});
    s->OnReset();
    // Longer than the rest of the zoom. If it were still running, it would have moved the cameras
    // to the ready values by now.
    Frames(40);
    EXPECT_TRUE(Eye(s)->IsEnabled());
    EXPECT_TRUE(Gun(s)->IsEnabled());
    EXPECT_FLOAT_EQ(Gun(s)->fieldOfView, kGunFov) << "the zoom was stopped";
    EXPECT_FLOAT_EQ(Eye(s)->fieldOfView, kEyeFov);
    EXPECT_EQ(Eye(s)->GetTransform().GetLocalPosition(), s->original_Pos);
    EXPECT_EQ(s->mArrowObj->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    // A zoom that was cut short must not report that aiming is complete.
    EXPECT_NE(s->aimStatus(), Aiming_Status::Aim_End);
}

// ---- the scope ----

TEST_F(ShooterAnimationsTest, OnlyWeapon39sScopeIsTiltedAndItStraightensAfterTheTouchStart) {
    for (const int weapon : {39, 81}) {
        SCOPED_TRACE(weapon);
        Shooter* s = FullRig(WeaponType::Sniper, weapon);
        km::Transform& scope = s->scopeCam->GetTransform();
        s->InitScopeCam(weapon);
        const float tiltAtStart = glm::degrees(glm::angle(scope.GetLocalRotation()));
        if (weapon == 39) {
            EXPECT_NEAR(tiltAtStart, std::sqrt(1.0f + 25.0f), 0.05f) << "-1 degree roll, -5 degrees pitch";
        } else {
            EXPECT_NEAR(tiltAtStart, 0.0f, 1e-3f);
        }
        s->CanRotation = true;  // a touch start
        Frames(15);             // a quarter of a second: half way
        if (weapon == 39) {
            // Half of the half second leaves half of the tilt, about 2.55 degrees.
            EXPECT_NEAR(glm::degrees(glm::angle(scope.GetLocalRotation())), tiltAtStart / 2, 0.05f);
        }
        // 31 frames in all, one more than the 30 of the half second, so the turn is complete.
        Frames(16);
        EXPECT_NEAR(glm::degrees(glm::angle(scope.GetLocalRotation())), 0.0f, 0.05f);
        // Tilted again, then aiming snaps it straight.
        s->InitScopeCam(weapon);
        s->CanRotation = true;
        s->Status(Shoot_Status::Aiming);
        // Aiming straightens the scope in one frame, where the turn after a touch would need 30.
        Frames(1);
        EXPECT_NEAR(glm::degrees(glm::angle(scope.GetLocalRotation())), 0.0f, 1e-3f);
        // For weapon 39 the snap must also clear the flag, so the slow turn does not go on
        // afterwards. For other weapons this check holds whatever the flag says.
        EXPECT_FALSE(s->CanRotation && weapon == 39);
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// The view runs from 30 at level 0 to 10 at maxLevel: level 5 of 10 gives 30 - 20 * 0.5 = 20. A
// share above 1, such as 6 of 4, counts as 1.
TEST_F(ShooterAnimationsTest, TheScopesFieldOfViewFollowsItsTalent) {
    struct Case {
        bool row;
        int maxLevel;
        int level;
        float fov;
    };
    // ScopeFOVMax 10, ScopeFOVMin 30.
    // The player's talent level only grows, so the rows go by level.
    const Case cases[] = {
        {false, 10, 0, 10.0f},  // no talent row 2
        {true, 10, 0, 30.0f},   // talent level 0
        {true, 0, 0, 10.0f},    // a row without levels would divide by zero
        {true, 10, 5, 20.0f},   //
        {true, 4, 6, 10.0f},    // past maxLevel: clamped
        {true, 10, 10, 10.0f},  // at maxLevel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxLevel) + " " + std::to_string(c.level));
        if (c.row) {
            auto& talent = Tables().Talent.emplace_back();
            talent.ID = 2;
            talent.maxLevel = c.maxLevel;
        }
        Tables();
        Publish();
        corvane::Player& player = corvane::Player::instance();
        // The player is shared by all cases and keeps its level, so the loop adds only what is
        // missing. Cases sorted the other way would run with too high a level.
        while (player.GetTalentSkills(2) < c.level)
            player.AddTalentSkills(2);
        Shooter* s = FullRig(WeaponType::Sniper, 41);
        s->UpdateScopeCam();
        EXPECT_FLOAT_EQ(s->scopeCam->fieldOfView, c.fov);
        // Catches a division by zero in the row without levels, which would show up as infinity or
        // not a number.
        EXPECT_TRUE(std::isfinite(s->scopeCam->fieldOfView));
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// ---- the firing animation and the choice of view ----

class LookAtTargetTest : public ShooterAnimationsTest {
protected:
    // A record on the rig's line whose hits are the given targets, stored as the current shot.
    std::shared_ptr<ShootData> Shot(Shooter* s, const std::vector<TargetObject*>& targets, WeaponType type) {
        const glm::vec3 start{0, 1.5f, 0.5f};
        const glm::vec3 end{0, 1.5f, 40};
        auto d = std::make_shared<ShootData>(ShootData::GetData(
            start, end, end, (start + end) * 0.5f, 0.04f, EnvMaterials::None, HitObjectType::Target, 0));
        d->weaponType = type;
        // The hits keep the order of `targets`, so the last one given is the final hit.
        for (TargetObject* t : targets)
            d->listResults->push_back(ShootResult::GetData(t->ID(), {0, 0, 1}, t->getWorldPos(), 0.02f, -1,
                                                           10, t->m_objShape->GetComponent<km::Collider>()));
        s->mCurPlayer()->curShoot(d);
        return d;
    }
    TargetObject* At(const char* name, float z) {
        km::GameObject* box = Box(name, {0, 1.5f, z}, {1, 1, 0.2f});
        TargetObject* t = Target(box, TargetAttribs::ExistByRound);
        t->animator = box->AddComponent<km::Animator>()->GetHandleAs<km::Animator>();
        auto* control = box->AddComponent<km::ClipPlayer>();  // the target's control clip
        control->AddClip(std::make_shared<const km::AnimationClip>("move", 4.0f));
        // The clip has to be playing, or the pause of the round's animations could not be seen in
        // its speed.
        control->Play("move");
        t->m_aniEventCtrl = control->GetHandleAs<km::ClipPlayer>();
        return t;
    }
    // Searches from the end, so launches of earlier cases in the same trace do not matter. The
    // frame number in front is cut off, and an empty string means that nothing was launched.
    std::string LaunchLine() {
        const auto lines = TraceLines("shot");
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->find(" shot launch ") != std::string::npos) return it->substr(it->find("shot launch"));
        return "";
    }
    // All three cameras must agree: a follow camera that is on while the eye or gun camera still
    // draws does not count as followed.
    bool Followed(Shooter* s) {
        return !Eye(s)->IsEnabled() && !Gun(s)->IsEnabled() && camera->curCamera->IsEnabled();
    }
};

// The launch is checked on both sides: no record on the arrow after 3 frames for the rifle or 8
// for the shotgun, and the record in place one frame later.
TEST_F(LookAtTargetTest, TheFiringAnimationLaunchesInTheFourthFrameOrTheNinthForAShotgun) {
    struct Case {
        WeaponType type;
        int frame;  // counting the release frame as the first
    };
    for (const Case c : {Case{WeaponType::Riflt, 4}, Case{WeaponType::Shotgun, 9}}) {
        SCOPED_TRACE(c.frame);
        Shooter* s = FullRig(c.type);
        auto d = Shot(s, {}, c.type);
        s->mArrowObj->GetTransform().SetLocalPosition({0.1f, 0, 0});
        s->BowShootAnim(d);
        // The launch pose was taken when BowShootAnim was called. This later move must not reach
        // it: bPos keeps x = 0.1, not 0.5.
        s->mArrowObj->GetTransform().SetLocalPosition({0.5f, 0, 0});  // moved by the arm meanwhile
        Frames(c.frame - 1);
        EXPECT_EQ(s->mArrowObj->mShootData, nullptr) << "not yet";
        Frames(1);
        EXPECT_EQ(s->mArrowObj->mShootData, d);
        EXPECT_EQ(s->mArrowObj->mParent.Get(), arrowHolder);
        EXPECT_EQ(s->mArrowObj->bPos, glm::vec3(0.1f, 1.5f, 0)) << "the pose kept in the release frame";
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
        trace_.clear();
    }
}

// Both cases aim the arrow at the target and launch it; the prompt only decides whether the follow
// camera takes over.
TEST_F(LookAtTargetTest, ARifleFollowsItsShotUnlessAHitIsAnAttackCue) {
    for (const bool cue : {false, true}) {
        SCOPED_TRACE(cue);
        Shooter* s = FullRig();
        TargetObject* t = At("T", 30);
        if (cue) t->targetCtrl->promptType = corvane::TargetController::TargetPromptType::CanAttack;
        auto d = Shot(s, {t}, WeaponType::Riflt);
        s->lookAtTarget(d);
        EXPECT_EQ(s->mArrowObj->final_to, t) << "the final hit's target";
        EXPECT_EQ(s->mArrowObj->targetPos, t->getWorldPos());
        EXPECT_EQ(Followed(s), !cue);
        EXPECT_EQ(LaunchLine(), cue ? "shot launch eye" : "shot launch follow");
        if (!cue) {
            // The follow camera takes the un-zoomed eye value of 50, so the view does not change
            // its angle on the switch.
            EXPECT_FLOAT_EQ(camera->curCamera->fieldOfView, kEyeFov);
            EXPECT_FLOAT_EQ(t->m_aniEventCtrl->GetState("move")->Speed(), 0.0f)
                << "the round's animations are paused";
        }
        EXPECT_EQ(s->mArrowObj->mShootData, d) << "launched";
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// CameraFollow counts only for a target that is an obstacle: the plain target is followed although
// the flag is off, and the shotgun is not followed although it is on.
TEST_F(LookAtTargetTest, OtherWeaponsFollowUnlessAShotgunOrANoFollowObstacle) {
    struct Case {
        WeaponType type;
        int weaponId;
        corvane::TargetController::ObstacleType obstacle;
        bool cameraFollow;
        bool follows;
    };
    using O = corvane::TargetController::ObstacleType;
    const Case cases[] = {
        {WeaponType::Sniper, 41, O::None, false, true},      // a plain target ignores CameraFollow
        {WeaponType::Sniper, 41, O::OilDrum, false, false},  // an obstacle that asks not to be followed
        {WeaponType::Sniper, 41, O::OilDrum, true, true},
        {WeaponType::Shotgun, 61, O::None, true, false},  // never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.weaponId) + " " + std::to_string(static_cast<int>(c.obstacle)));
        Shooter* s = FullRig(c.type, c.weaponId);
        TargetObject* t = At("T", 30);
        t->targetCtrl->TcType = c.obstacle;
        t->targetCtrl->CameraFollow = c.cameraFollow;
        s->lookAtTarget(Shot(s, {t}, c.type));
        EXPECT_EQ(Followed(s), c.follows);
        // Checked apart from Followed, which is also false when the cameras are in a mixed state:
        // without following, the eye camera itself has to stay on.
        EXPECT_EQ(Eye(s)->IsEnabled(), !c.follows);
        EXPECT_EQ(LaunchLine(), c.follows ? "shot launch follow" : "shot launch eye");
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// The row exists but gets no conditions. Choosing its field makes lookAtTarget meet the empty
// list, which must neither log an error nor keep the shot from being followed.
TEST_F(LookAtTargetTest, AnEmptyConditionListIsNotRead) {
    auto& challenge = Tables().ChallengeData.emplace_back();
    challenge.ID = 1;
    Publish();
    Shooter* s = FullRig();
    s->mCurPlayer()->choosenFieldID = 1;
    TargetObject* t = At("T", 30);
    // Clears what the setup logged, so the count below covers the launch alone.
    ClearLog();
    s->lookAtTarget(Shot(s, {t}, WeaponType::Riflt));
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
    EXPECT_EQ(LaunchLine(), "shot launch follow");
}

// The arrow hangs under the holder, so it is inactive in the scene while the holder is. The launch
// has to activate the holder first, and the one routine hosted on the arrow shows that its flight
// really started.
TEST_F(LookAtTargetTest, AnInactiveHolderIsActivatedSoTheArrowFlies) {
    Shooter* s = FullRig();
    arrowHolder->SetActive(false);
    s->lookAtTarget(Shot(s, {}, WeaponType::Riflt));
    EXPECT_TRUE(arrowHolder->IsActiveSelf());
    EXPECT_EQ(km::Routines::HostedCount(s->mArrowObj->GetGameObject()), 1) << "its flight runs";
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

}  // namespace
}  // namespace shootingtest
