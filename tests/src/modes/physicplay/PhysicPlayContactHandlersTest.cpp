// The contact handlers of the breakables on small physics fixtures: what breaks a drop-break prop
// (heavy strikes, long falls measured from where it was released, ground), landings with their
// dust and sound, the boulder smashing ice, insulators, and the rolling sound's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/events/Messenger.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/res/Resources.h"
#include "frame/sound/SoundLoader.h"
#include "frame/sound/SoundManager.h"
#include "modes/physicplay/PhysicPlayBreakCtrl.h"
#include "modes/physicplay/PhysicPlayContactHandlers.h"
#include "modes/physicplay/PhysicPlayEvents.h"
#include "src/modes/physicplay/PhysicPlayFixture.h"

namespace physicplaytest {
namespace {

using physicplay::RigiBodyList;

// Puts a contact handler on a prop's body, brings another body into contact at a chosen speed and
// checks what broke, sounded or was released. SetUp provides the resources, the sound clips and a
// ground whose top is at y 0. A unit box therefore rests with its centre at y 0.5, and the start
// positions below are chosen from that.
class ContactHandlersTest : public PhysicPlayTest {
protected:
    void SetUp() override {
        PhysicPlayTest::SetUp();
        km::Paths::SetInstall(KM_INSTALLDATA_DIR);
        km::Resources::SetRoot(std::string(KM_INSTALLDATA_DIR) + "/resources");
        km::Preferences::Instance().Open(TempDir());
        // Supplies a clip for each requested path, named by the path without its first six
        // characters; a path shorter than six would make substr throw. Ten seconds is longer than
        // any sound time tested here, so a sound that stops earlier was stopped and didn't run
        // out.
        Qel::Sound::SoundLoader::SetClipSource([](const std::string& path) -> km::AudioClipRef {
            return std::make_shared<km::AudioClip>(path.substr(6), 10.0f);
        });
        CaptureTrace();
        km::GameObject* g = km::GameObject::Create("Ground");
        g->SetLayer(km::Layers::NameToLayer("Ground"));
        g->GetTransform().SetPosition({0, -0.5f, 0});
        g->AddComponent<km::BoxCollider>()->SetSize({200, 1, 200});
    }

    // Finds the text anywhere in a line, so "ph_rock_fall_down" counts the "_small" sound as well.
    // Checks that must tell the two apart add a trailing space.
    int Count(std::string_view kind, std::string_view text) const {
        const auto lines = TraceLines(kind);
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    static bool Rolling() {
        return Qel::Sound::SoundManager::Instance().IsPlaying("ph_rockRoll", Qel::Sound::MuteType::SoundEff);
    }

    // A breakable at `pos` whose body carries handler H pointing at it.
    template <class H>
    H* With(PhysicPlayBreakCtrl* prop) {
        // The handler sits on the object that has the collider and the rigidbody, not on the
        // prop's root. It reaches the prop through breakCtrl, which must be set before contacts
        // are simulated.
        km::GameObject* body = Find(prop->GetGameObject(), "model/body");
        H* h = body->AddComponent<H>();
        h->breakCtrl = prop->GetHandleAs<PhysicPlayBreakCtrl>();
        return h;
    }
    // A loose dynamic box (no handler) of `mass` at `pos`, moving at `velocity`, without gravity.
    static km::Rigidbody* Striker(const glm::vec3& pos, float mass, const glm::vec3& velocity) {
        km::GameObject* obj = km::GameObject::Create("striker");
        obj->GetTransform().SetPosition(pos);
        obj->AddComponent<km::BoxCollider>();
        auto* b = obj->AddComponent<km::Rigidbody>();
        b->SetMass(mass);
        // Without gravity the striker arrives at the speed it was given, so a case can sit close
        // to a threshold.
        b->SetUseGravity(false);
        b->SetVelocity(velocity);
        return b;
    }
    static void Release(int32_t row) { physicplay::BroadcastOpen(RigiBodyList{std::vector<int32_t>{row}}); }
    static bool Broken(const PhysicPlayBreakCtrl* prop) { return prop->targetObj->IsDead; }
};

TEST_F(ContactHandlersTest, DropBreakPropsBreakOnlyByHeavyFastStrikesAfterTheirRelease) {
    struct Case {
        const char* name;
        float strikerMass;
        bool released;
        bool breaks;
    };
    const Case cases[] = {
        {"mass 1 does not count", 1.0f, true, false},
        {"mass 2 faster than poundSpeed", 2.0f, true, true},
        {"not released: ignores even a heavy fast strike", 2.0f, false, false},
    };
    int row = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        // Rows 101 to 103 give x 1010 to 1030, beyond the ground's edge at x 100. A released prop
        // falls freely there, and the cases stay 10 apart from each other.
        const float x = float(row) * 10.0f;
        auto* prop = Prop<PhysicPlayBreakCtrl>(row, {x, 0.5f, 0});
        prop->poundSpeed = 3.0f;
        prop->isGroundBreak = false;
        With<PhysicPlayDropBreakHandler>(prop);
        Frames(1);
        if (c.released) Release(row);
        // The striker's underside is at 1.1 and the prop's top at 1.0, so at 6 per second it
        // closes the gap within the first steps. Even with the prop already falling, the strike is
        // well above the poundSpeed of 3.
        Striker({x, 1.6f, 0}, c.strikerMass, {0, -6, 0});
        Frames(10);
        EXPECT_EQ(Broken(prop), c.breaks);
        EXPECT_EQ(Count("physics", "physics break " + std::to_string(row) + " contact"), c.breaks ? 1 : 0);
    }
}

TEST_F(ContactHandlersTest, TwoDropBreakPropsReleasedTogetherDoNotBreakEachOther) {
    auto* below = Prop<PhysicPlayBreakCtrl>(201, {0, 0.5f, 0});
    auto* above = Prop<PhysicPlayBreakCtrl>(202, {0, 3.0f, 0});
    for (auto* p : {below, above}) {
        // A fall through the gap of 1.5 ends at about 5.4 per second, far above this poundSpeed,
        // and the upper prop gets mass 5 below. Speed and mass would both be enough to break, so
        // survival must come from the striker being a drop-break prop as well.
        p->poundSpeed = 1.0f;
        p->isGroundBreak = false;
        With<PhysicPlayDropBreakHandler>(p);
    }
    Frames(1);
    ModelBody(above)->SetMass(5.0f);
    physicplay::BroadcastOpen({});
    Frames(60);
    EXPECT_NEAR(ModelBody(above)->GetGameObject()->GetTransform().GetPosition().y, 1.5f, 0.1f)
        << "it landed on the other";
    EXPECT_FALSE(Broken(below));
    EXPECT_FALSE(Broken(above));
}

// The fall counts from the full position of the release: a prop standing 40 deep has not fallen
// anywhere before it moves.
TEST_F(ContactHandlersTest, AFallLongerThanFallOffHeightFromTheReleaseBreaksOnTheNextContact) {
    struct Case {
        float shelfTop;
        bool breaks;
    };
    // A box resting on a shelf has its centre 0.5 above the shelf's top. From y 10 the first shelf
    // stops it at 6.5, a fall of 3.5 and more than the limit of 3; the second stops it at 9.5, a
    // fall of 0.5.
    const Case cases[] = {{6.0f, true}, {9.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shelfTop);
        auto* prop = Prop<PhysicPlayBreakCtrl>(301, {0, 10, 40});
        prop->fallOffHeight = 3.0f;
        auto* h = With<PhysicPlayDropBreakHandler>(prop);
        km::GameObject* shelf = km::GameObject::Create("shelf");
        shelf->GetTransform().SetPosition({0, c.shelfTop - 0.5f, 40});
        shelf->AddComponent<km::BoxCollider>()->SetSize({4, 1, 4});
        Frames(1);
        Release(301);
        Frames(1);
        EXPECT_FALSE(h->mFallDone) << "not fallen at the release";
        // 80 frames are 1.6 s, while falling 3.5 takes about 0.85 s, so the prop has reached the
        // shelf before the checks.
        Frames(80);
        EXPECT_EQ(h->mFallDone, c.breaks);
        EXPECT_EQ(Broken(prop), c.breaks);
        km::GameObject::DestroyImmediate(prop->GetGameObject());
        km::GameObject::DestroyImmediate(shelf);
    }
}

TEST_F(ContactHandlersTest, AHardLandingRaisesDustByContactCountOnceAndReleasesTheListOnce) {
    struct Case {
        const char* name;
        bool sphere;  // one contact point; a flat box has four
        float speed;
        const char* sound;  // null: no dust
        const char* dust;
    };
    const Case cases[] = {
        {"exactly 2", false, 2.0f, nullptr, nullptr},
        {"box at 2.1", false, 2.1f, "sound ph_rock_fall_down ", "fx_DustFog(Clone)"},
        {"sphere at 2.1", true, 2.1f, "sound ph_rock_fall_down_small ", "fx_DustFog_small(Clone)"},
    };
    int row = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sound names and dust objects don't carry the row, so leftovers from the previous case
        // would be counted in this one.
        trace_.clear();
        // DestroyImmediate is needed here: the inner loop searches by name until nothing is found,
        // and an object whose removal waited for the end of the frame would be found again and
        // again.
        for (const char* fx : {"fx_DustFog(Clone)", "fx_DustFog_small(Clone)"})
            while (km::GameObject* d = km::GameObject::Find(fx))
                km::GameObject::DestroyImmediate(d);
        ++row;
        const float x = float(row - 400) * 10.0f;
        auto* listener = Prop<PhysicPlayBreakCtrl>(row + 50, {x + 3, 5, 5});
        // The underside starts 0.01 above the ground. At 2 per second a step covers 0.04, so the
        // landing comes at once and at the given speed. The prop's list names the listener, 50
        // rows higher.
        auto* prop = Prop<PhysicPlayBreakCtrl>(row, {x, 0.51f, 5}, 0, {row + 50});
        km::GameObject* body = Find(prop->GetGameObject(), "model/body");
        if (c.sphere) {
            km::GameObject::DestroyImmediate(body->GetComponent<km::BoxCollider>());
            body->AddComponent<km::SphereCollider>();
        }
        auto* h = With<PhysicPlayCollusionHandler>(prop);
        Frames(1);
        km::Rigidbody* b = ModelBody(prop);
        // The body is freed directly and not by a broadcast, so the release events counted below
        // come from the landing alone.
        b->SetKinematic(false);
        b->SetUseGravity(false);
        b->SetVelocity({0, -c.speed, 0});
        Frames(3);
        EXPECT_EQ(h->mCollision, c.sound != nullptr);
        EXPECT_EQ(Count("sound", "ph_rock_fall_down"), c.sound ? 1 : 0);
        if (c.sound) {
            // The space after the name keeps the plain sound from matching
            // "ph_rock_fall_down_small".
            EXPECT_EQ(Count("sound", c.sound), 1);
        }
        if (c.dust) {
            const km::GameObject* dust = km::GameObject::Find(c.dust);
            ASSERT_NE(dust, nullptr);
            const glm::vec3 at = dust->GetTransform().GetPosition();
            EXPECT_NEAR(at.x, x, 0.6f);
            EXPECT_NEAR(at.y, 0.0f, 0.05f);
            EXPECT_NEAR(at.z, 5.0f, 0.6f) << "at the contact point";
        }
        // Expected in the "exactly 2" case too: the list has its own, lower speed limit and
        // doesn't wait for a landing hard enough for dust.
        EXPECT_EQ(Count("event", "OPEN_ALL_RIGIBODY " + std::to_string(row + 50)), 1) << "faster than 0.3";
        EXPECT_FALSE(ModelBody(listener)->IsKinematic());

        // Dropped again, harder: one hard landing in all (a landed handler ignores the second),
        // and the list went once.
        b->GetGameObject()->GetTransform().SetPosition({x, 3, 5});
        b->SetVelocity({0, -5, 0});
        // From y 3 the centre has 2.5 to fall at a steady 5 per second, which takes 0.5 s; 30
        // frames are 0.6 s.
        Frames(30);
        // For "exactly 2" this second drop is the first hard landing, so the count rises from 0 to
        // 1. In the other cases it was already 1 and must not grow.
        EXPECT_EQ(Count("sound", "ph_rock_fall_down"), 1);
        EXPECT_EQ(Count("event", "OPEN_ALL_RIGIBODY"), 1);
    }
    // An empty list is never broadcast.
    trace_.clear();
    auto* prop = Prop<PhysicPlayBreakCtrl>(499, {100, 0.51f, 0});
    With<PhysicPlayCollusionHandler>(prop);
    Frames(1);
    ModelBody(prop)->SetKinematic(false);
    ModelBody(prop)->SetVelocity({0, -3, 0});
    Frames(3);
    // The dust sound proves that a hard landing took place, so the missing event below is due to
    // the empty list and not to a missed contact.
    EXPECT_EQ(Count("sound", "ph_rock_fall_down"), 1);
    EXPECT_EQ(Count("event", "OPEN_ALL_RIGIBODY"), 0);
}

TEST_F(ContactHandlersTest, ABoulderSmashesIceWithADropBreakHandlerAtPointThreeOrFaster) {
    struct Case {
        const char* name;
        float speed;
        const char* tag;
        bool handler;
        bool smashes;
    };
    const Case cases[] = {
        {"0.29", 0.29f, "ice", true, false},
        {"0.3", 0.3f, "ice", true, true},
        {"not ice", 1.0f, "Target", true, false},
        {"ice without a drop-break handler", 1.0f, "ice", false, false},
    };
    int row = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case uses two rows, the ice on the even one and the boulder on the odd one after it,
        // and the z derived from the row sets the cases 20 apart.
        row += 2;
        const float z = float(row - 500) * 10.0f;
        // The boxes start with a gap of 0.01. At 0.3 per second a step covers 0.006, so they touch
        // on the second step, well inside the ten frames. The ice is never released, so the
        // boulder can smash ice that is still held.
        auto* ice = Prop<PhysicPlayBreakCtrl>(row, {1.01f, 3, z});
        km::GameObject* iceBody = Find(ice->GetGameObject(), "model/body");
        iceBody->SetTag(c.tag);
        if (c.handler) With<PhysicPlayDropBreakHandler>(ice);
        auto* boulder = Prop<PhysicPlayBreakCtrl>(row + 1, {0, 3, z});
        auto* roll = With<PhysicPlayRollCollusionHandler>(boulder);
        Frames(1);
        km::Rigidbody* b = ModelBody(boulder);
        b->SetKinematic(false);
        b->SetUseGravity(false);
        b->SetVelocity({c.speed, 0, 0});
        Frames(10);
        EXPECT_EQ(Broken(ice), c.smashes);
        // The flag follows the smash, not the contact: it stays false in the cases where the
        // boulder touches something it can't smash.
        EXPECT_EQ(roll->mCollision, c.smashes);
        EXPECT_FALSE(Broken(boulder)) << "the boulder itself never breaks by its handler";
    }
}

TEST_F(ContactHandlersTest, ABlastContactPropBreaksOnEitherSpeedButNotAgainstAnInsulator) {
    struct Case {
        const char* name;
        bool insulator;
        bool strikerMoves;  // else the blast-contact prop moves into a resting striker
        bool breaks;
    };
    const Case cases[] = {
        {"struck fast", false, true, true},
        {"moving fast into it", false, false, true},
        {"struck by an insulator", true, true, false},
    };
    int row = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row += 2;
        const float z = float(row - 600) * 10.0f;
        auto* prop = Prop<PhysicPlayBreakCtrl>(row, {0, 3, z});
        prop->poundSpeed = 1.0f;
        With<PhysicPlayBoomCollusionHandler>(prop);
        // With a gap of 0.05 and a speed of 5, the first step of 0.1 already brings the two
        // together. The one that doesn't move stays kinematic, so the speed is entirely on one
        // side of the contact.
        auto* striker = Prop<PhysicPlayBreakCtrl>(row + 1, {1.05f, 3, z});
        // The flag belongs to the striker's control, and the handler added next ties the striker's
        // body to that control.
        striker->isInsulator = c.insulator;
        With<PhysicPlayCollusionHandler>(striker);
        Frames(1);
        km::Rigidbody* moving = c.strikerMoves ? ModelBody(striker) : ModelBody(prop);
        moving->SetKinematic(false);
        moving->SetUseGravity(false);
        moving->SetVelocity({c.strikerMoves ? -5.0f : 5.0f, 0, 0});
        Frames(5);
        EXPECT_EQ(Broken(prop), c.breaks);
    }
}

TEST_F(ContactHandlersTest, TheRollingSoundStartsOnceAndStopsAfterItsTimeOrWithItsHandler) {
    for (const bool destroyEarly : {false, true}) {
        SCOPED_TRACE(destroyEarly ? "handler destroyed first" : "runs its time");
        trace_.clear();
        const float z = destroyEarly ? 20.0f : 0.0f;
        auto* boulder = Prop<PhysicPlayBreakCtrl>(destroyEarly ? 702 : 701, {0, 0.5f, z});
        boulder->rollSoundTime = 1.0f;
        auto* h = With<PhysicPlayBoomCollusionHandler>(boulder);
        Frames(1);
        // Both strikers start 0.1 from the boulder, one above and one beside it, and close in at 2
        // per second. They arrive at about the same time, so the second contact comes while the
        // sound is playing.
        Striker({0, 1.6f, z}, 1.0f, {0, -2, 0});
        Striker({1.1f, 0.5f, z}, 1.0f, {-2, 0, 0});
        Frames(10);
        EXPECT_EQ(Count("sound", "sound ph_rockRoll"), 1) << "two contacts, one sound";
        EXPECT_TRUE(Rolling());
        if (destroyEarly) {
            // Destroys the body that carries the handler, not the whole prop. The removal isn't
            // immediate, hence the frame before the check.
            km::GameObject::Destroy(h->GetGameObject());
            Frames(1);
            EXPECT_FALSE(Rolling()) << "its handler is gone";
        }
        // Together with the ten frames above this makes 1.2 s, past the rollSoundTime of 1 s and
        // far short of the clip's 10 s. After an early destruction it also shows that nothing
        // starts the sound again.
        Frames(50);
        EXPECT_FALSE(Rolling());
        EXPECT_EQ(Count("sound", "sound ph_rockRoll"), 1);
    }
}

}  // namespace
}  // namespace physicplaytest
