// Breakable props: which release lists free a prop, when a prop explodes, how far a blast reaches,
// chains of drums exploding once each, the push of the pieces and the blast on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/events/Messenger.h"
#include "frame/util/UtilitySources.h"
#include "modes/physicplay/PhysicPlayBreakCtrl.h"
#include "modes/physicplay/PhysicPlayEvents.h"
#include "src/modes/physicplay/PhysicPlayFixture.h"

namespace physicplaytest {
namespace {

using physicplay::RigiBodyList;

// Drives breakable props through shots, contacts and broadcasts, then reads the result from their
// rigidbodies, their "model" and "parts" objects and the trace. Props begin kinematic and without
// gravity, so a change in either flag marks a release. Tests that count events call CaptureTrace
// before the action they count.
class PhysicPlayBreakTest : public PhysicPlayTest {
protected:
    // Matches a substring, not a whole line: "physics release 5" would also count a line for prop
    // 51. Ids within a test must not be prefixes of each other where counts matter.
    int Count(std::string_view kind, std::string_view text) const {
        const auto lines = TraceLines(kind);
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

TEST_F(PhysicPlayBreakTest, ReleaseListsFreeTheNamedPropsOrEveryProp) {
    struct Case {
        const char* name;
        std::optional<std::vector<int32_t>> ids;
        bool released;
    };
    const Case cases[] = {
        {"no list", std::nullopt, true},
        {"empty list", std::vector<int32_t>{}, true},
        {"own id", std::vector<int32_t>{7, 41}, true},
        {"other ids", std::vector<int32_t>{7, 8}, false},
    };
    // Id 41 is reused by each case, so the prop is destroyed at the end of the pass; a leftover
    // would answer the next broadcast too. The list {7, 8} is the one that names others without
    // 41, so it alone must leave the body held.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* prop = Prop<PhysicPlayBreakCtrl>(41, {0, 5, 0});
        Frames(1);
        physicplay::BroadcastOpen(RigiBodyList{c.ids});
        km::Rigidbody* body = ModelBody(prop);
        EXPECT_EQ(!body->IsKinematic(), c.released);
        EXPECT_EQ(body->GetUseGravity(), c.released);
        km::GameObject::DestroyImmediate(prop->GetGameObject());
    }
}

TEST_F(PhysicPlayBreakTest, AShotPropWithoutAListReleasesEveryPropWithAListOnlyItsOwn) {
    auto* shot = Prop<PhysicPlayBreakCtrl>(1, {0, 1, 0}, 2);
    auto* named = Prop<PhysicPlayBreakCtrl>(2, {5, 1, 0});
    auto* other = Prop<PhysicPlayBreakCtrl>(3, {9, 1, 0});
    Frames(1);
    CaptureTrace();
    shot->death(nullptr, nullptr);
    EXPECT_FALSE(ModelBody(named)->IsKinematic());
    EXPECT_FALSE(ModelBody(other)->IsKinematic());
    EXPECT_FALSE(Find(shot->GetGameObject(), "model")->IsActiveSelf()) << "the intact prop is hidden";
    EXPECT_TRUE(Find(shot->GetGameObject(), "parts")->IsActiveSelf()) << "its pieces show";
    // The dash is how the trace shows a release without a list; a listed release shows its ids, as
    // in "OPEN_ALL_RIGIBODY 5" below.
    EXPECT_EQ(Count("event", "OPEN_ALL_RIGIBODY -"), 1);

    // Prop 4 lists id 5, so prop 5 must come free while prop 6 stays held. The three stand at z 5,
    // away from the props already released above.
    auto* listed = Prop<PhysicPlayBreakCtrl>(4, {0, 1, 5}, 0, {5});
    auto* kept = Prop<PhysicPlayBreakCtrl>(6, {3, 1, 5});
    auto* freed = Prop<PhysicPlayBreakCtrl>(5, {6, 1, 5});
    Frames(1);
    listed->death(nullptr, nullptr);
    EXPECT_TRUE(ModelBody(kept)->IsKinematic());
    EXPECT_FALSE(ModelBody(freed)->IsKinematic());
    EXPECT_EQ(Count("event", "OPEN_ALL_RIGIBODY 5"), 1);
    EXPECT_EQ(Count("physics", "physics release 5"), 1);
    EXPECT_EQ(Count("physics", "physics break 4 shot"), 1);
}

TEST_F(PhysicPlayBreakTest, AShotNeedsBothBlastValuesAContactOnlyOne) {
    auto* prop = Prop<PhysicPlayBreakCtrl>(11, {0, 1, 0});
    // Power without range: a shot sets off no blast, and death returns the plain displayTime. The
    // same pair of values is given to the contact prop below, where it is enough for a blast.
    prop->boomPower = 5;
    prop->boomRange = 0;
    Frames(1);
    CaptureTrace();
    EXPECT_FLOAT_EQ(prop->death(nullptr, nullptr), prop->displayTime);
    EXPECT_EQ(Count("event", "BOOM_DESTROY"), 0);
    EXPECT_FALSE(prop->isSelfBoom);

    auto* hitByContact = Prop<PhysicPlayBreakCtrl>(12, {20, 1, 0});
    hitByContact->boomPower = 5;
    hitByContact->boomRange = 0;
    Frames(1);
    hitByContact->DeathTarget(glm::vec3(0.0f), glm::vec3(0.0f));
    // The text holds centre, radius and power: 20,1,0 then boomRange 0 then boomPower 5.
    // DeathTarget was given zero vectors, so the centre can't have come from its arguments.
    EXPECT_EQ(Count("event", "BOOM_DESTROY 20,1,0 0 5"), 1) << "at its model position, radius 0";
    EXPECT_TRUE(hitByContact->targetObj->IsDead);
}

TEST_F(PhysicPlayBreakTest, ABlastDestroysOnlyCloserThanItsRange) {
    // Distances from the blast at the origin are 3, 2.5 and 1 against a range of 3. The unreal
    // target is the nearest, so only its flag can explain its survival.
    auto* edge = Prop<PhysicPlayBreakCtrl>(21, {3, 0, 0}, 2);
    auto* inside = Prop<PhysicPlayBreakCtrl>(22, {0, 0, 2.5f}, 2);
    auto* unreal = Prop<PhysicPlayBreakCtrl>(23, {0, 0, 1}, 2);
    unreal->targetObj->isRealTarget = false;
    Frames(1);
    physicplay::BroadcastBoom(glm::vec3(0.0f), 3.0f, 100.0f);
    // Release and destruction are separate effects: the prop at the edge loses its hold although
    // it isn't destroyed.
    EXPECT_FALSE(ModelBody(edge)->IsKinematic()) << "released";
    EXPECT_FALSE(edge->targetObj->IsDead) << "exactly at the range: not destroyed";
    EXPECT_TRUE(Find(edge->GetGameObject(), "model")->IsActiveSelf());
    EXPECT_TRUE(inside->targetObj->IsDead);
    EXPECT_FALSE(Find(inside->GetGameObject(), "model")->IsActiveSelf());
    EXPECT_FALSE(unreal->targetObj->IsDead) << "blasts skip targets that are not real";
}

TEST_F(PhysicPlayBreakTest, DrumsInEachOthersRangeExplodeOnceEach) {
    // The drums stand 2 apart with a range of 4, so the first blast kills the second drum, whose
    // own blast reaches back to the first. Without the once-only guard this would go on; two
    // events in all show that it ends.
    auto* first = Prop<PhysicPlayBreakCtrl>(31, {0, 1, 0});
    auto* second = Prop<PhysicPlayBreakCtrl>(32, {2, 1, 0});
    for (auto* d : {first, second}) {
        d->boomPower = 10;
        d->boomRange = 4;
    }
    Frames(1);
    CaptureTrace();
    first->death(nullptr, nullptr);
    EXPECT_EQ(Count("event", "BOOM_DESTROY"), 2);
    EXPECT_EQ(Count("physics", "physics boom 31"), 1);
    EXPECT_EQ(Count("physics", "physics boom 32"), 1);
    EXPECT_EQ(Count("physics", "physics break 32 blast"), 1);
    EXPECT_TRUE(first->isSelfBoom);
    EXPECT_TRUE(second->targetObj->IsDead);
}

TEST_F(PhysicPlayBreakTest, PiecesArePushedAlongTheDirectionWithSpreadOnlyOnPositiveAxes) {
    // Always drawing the upper bound makes the random spread a fixed 0.5, so a push of 300 along x
    // gives 300 * 0.5 = 150 on y and z.
    corvane::UtilitySources::SetFloatDraw([](float, float max) { return max; });
    struct Case {
        glm::vec3 direction;
        glm::vec3 velocity;  // before gravity
    };
    // Spread 0.5 on the prop's up and forward axes for +x; none for -x.
    const Case cases[] = {{{1, 0, 0}, {300, 150, 150}}, {{-1, 0, 0}, {-300, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction.x);
        auto* prop = Prop<PhysicPlayBreakCtrl>(51, {0, 10, 0}, 1);
        Frames(1);
        prop->Crushing(c.direction);
        km::Rigidbody* piece = Piece(prop, 0);
        EXPECT_FALSE(piece->IsKinematic());
        // The push shows in the velocity after a physics step. One frame is one step of 0.02 s, so
        // gravity adds about 0.2 downwards, within the tolerance of 1.
        Frames(1);
        const glm::vec3 v = piece->GetVelocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1.0f);
        EXPECT_NEAR(v.y, c.velocity.y, 1.0f);
        EXPECT_NEAR(v.z, c.velocity.z, 1.0f);
        km::GameObject::DestroyImmediate(prop->GetGameObject());
    }
}

TEST_F(PhysicPlayBreakTest, BlastedPiecesChangeVelocityWhateverTheirMass) {
    auto* prop = Prop<PhysicPlayBreakCtrl>(61, {0, 0, 2}, 2);
    Frames(1);
    // Piece 0 keeps its default mass. A push divided by mass would leave this piece far slower,
    // while a velocity change gives both nearly the same speed.
    Piece(prop, 1)->SetMass(20);
    // The centre lies half a unit below the prop, which gives the pieces their lift. The power of
    // 999 is far above the 60 checked below, so it would show if it were used on the pieces.
    physicplay::BroadcastBoom(glm::vec3(0, -0.5f, 0), 10.0f, 999.0f);
    Frames(1);
    const glm::vec3 light = Piece(prop, 0)->GetVelocity();
    const glm::vec3 heavy = Piece(prop, 1)->GetVelocity();
    EXPECT_GT(light.z, 1.0f) << "away from the blast";
    EXPECT_GT(light.y, 1.0f) << "lifted";
    // The pieces stand 0.3 apart, so their distance and direction from the blast differ a little;
    // the 20 percent allows for that.
    EXPECT_NEAR(glm::length(light), glm::length(heavy), 0.2f * glm::length(light));
    EXPECT_LT(glm::length(light), 60.0f) << "strength 50, not the blast's power";
}

}  // namespace
}  // namespace physicplaytest
