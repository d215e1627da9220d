// Floating damage texts: score texts under one shared node per scene, 3 units over their point,
// rising after their clip and then deactivated; a missing template shows nothing and says so
// once; the monster damage numbers (colour, size, crit mark), their drift and their return to
// the pool; and nothing pending runs for a text that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/TextMesh.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/util/ObjectPools.h"
#include "shooting/record/ShootData.h"
#include "src/frame/FrameFixture.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"
#include "ui/FloatDamageText.h"

namespace {

// The texts come from one of two sources: WriteTemplate makes a bare template holding just a
// TextMesh, for tests of text and placement, while UseContent points at the project's own
// resources, which also carry the clips. Each test has to choose its resource root before it asks
// for a text.
class FloatDamageTextTest : public frametest::FrameTest {
protected:
    void WriteTemplate() {
        std::filesystem::create_directories(TempDir() / "UnPack");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the resource root is moved to it.
        std::ofstream(TempDir() / "UnPack" / "DamageText.json")
            << R"({"type": "template", "root": {"name": "DamageText", "components": [{"type": "TextMesh"}]}})";
        km::Resources::SetRoot(TempDir());
    }
    static void UseContent() { km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources"); }
    // Frames of 0.05 s, so 20 of them make a second.
    static void Steps(int frames) { km::FrameLoop::Step(frames, 0.05); }
    static km::GameObject* Node() { return km::GameObject::Find(FloatDamageText::kNodeName); }
};

TEST_F(FloatDamageTextTest, EachCallFloatsOneTextUnderTheSharedNode) {
    WriteTemplate();
    km::GameObject* view = km::GameObject::Create("View");
    const glm::quat turned = km::math::Euler(0, 30, 0);
    view->GetTransform().SetRotation(turned);
    km::GameObject* a =
        FloatDamageText::SetContent("-2", {1, 2, 3}, &view->GetTransform(), FloatDamageText::kRed);
    // A call without a view still goes under the node that the first call made, and leaves that
    // node's rotation as it was.
    km::GameObject* b = FloatDamageText::SetContent("-5", {4, 5, 6}, nullptr, {0, 1, 0, 1});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    km::GameObject* node = km::GameObject::Find("DamageTextTrans");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(node->GetTransform().GetChildCount(), 2);
    // Undoing the view's rotation must leave no turn at all. Measuring the angle that remains
    // avoids comparing quaternions by sign.
    EXPECT_NEAR(glm::angle(node->GetTransform().GetRotation() * glm::inverse(turned)), 0.0f, 1e-5f);
    const km::TextMesh* text = a->GetComponent<km::TextMesh>();
    EXPECT_EQ(text->GetText(), "-2");
    EXPECT_EQ(text->GetColor(), FloatDamageText::kRed);
    EXPECT_EQ(text->GetFontSize(), 10);
    EXPECT_EQ(text->GetFontStyle(), km::FontStyle::Normal);
    const glm::vec3 p = b->GetTransform().GetPosition();
    // The point was (4,5,6), and texts start 3 units above their point, so y is 8. The view's 30
    // degree turn of the node must not shift the world position.
    EXPECT_NEAR(glm::distance(p, glm::vec3(4, 8, 6)), 0.0f, 1e-4f);
    EXPECT_EQ(b->GetComponent<km::TextMesh>()->GetText(), "-5");
}

TEST_F(FloatDamageTextTest, AMissingTemplateShowsNothingWithOneErrorLine) {
    // The temporary folder holds no template here, so every load fails. Two calls are made to show
    // that the error is logged for the first and not repeated.
    km::Resources::SetRoot(TempDir());
    EXPECT_EQ(FloatDamageText::SetContent("-2", {0, 0, 0}, nullptr, FloatDamageText::kRed), nullptr);
    EXPECT_EQ(FloatDamageText::SetContent("-3", {0, 0, 0}, nullptr, FloatDamageText::kRed), nullptr);
    EXPECT_EQ(CountLog("FloatDamageText", km::LogLevel::Error), 1);
}

TEST_F(FloatDamageTextTest, AScoreTextRisesAfterItsClipAndIsThenDeactivated) {
    UseContent();
    km::GameObject* view = km::GameObject::Create("TargetGroup");
    const glm::vec3 p(2, 1, 30);
    // No colour is passed, so the default is used: the yellow checked below.
    km::GameObject* item = FloatDamageText::SetContent("+15", p, &view->GetTransform());
    ASSERT_NE(item, nullptr);
    const km::TextMesh* text = item->GetComponent<km::TextMesh>();
    EXPECT_EQ(text->GetText(), "+15");
    EXPECT_EQ(text->GetColor(), glm::vec4(238, 228, 0, 255) / 255.0f);
    const km::ClipPlayer* clip = item->GetComponent<km::ClipPlayer>();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsPlaying(FloatDamageText::kFloatClip));
    const float length = clip->GetStateLength(FloatDamageText::kFloatClip);
    EXPECT_GT(length, 0.0f);
    // Seconds after the call -> height over p and whether it still shows (0.05 s frames).
    const struct {
        float at;
        float low, high;
        bool active;
    } samples[] = {
        {0.0f, 3.0f, 3.0f, true},
        {length + 0.1f - 0.05f, 3.0f, 3.0f, true},         // the clip and the pause
        {length + 0.1f + 0.3f, 3.5f, 5.5f, true},          // on its way up
        {length + 0.1f + 0.5f + 0.1f, 6.0f, 6.0f, false},  // risen 3 units in 0.5 s, then off
    };
    float now = 0.0f;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        // Adding 0.5 rounds to the nearest frame. A bare cast would drop a frame whenever the
        // division came out just under a whole number.
        const int frames = static_cast<int>((s.at - now) / 0.05f + 0.5f);
        Steps(frames);
        // Advances by the frames really stepped and not to s.at, so rounding in one sample does
        // not add up over the next ones. The first sample steps no frame and checks the state
        // right after the call.
        now += static_cast<float>(frames) * 0.05f;
        const glm::vec3 at = item->GetTransform().GetPosition();
        // The text rises straight up, so x and z must match the point in every sample.
        EXPECT_FLOAT_EQ(at.x, p.x);
        EXPECT_FLOAT_EQ(at.z, p.z);
        EXPECT_GE(at.y - p.y, s.low - 1e-4f);
        EXPECT_LE(at.y - p.y, s.high + 1e-4f);
        EXPECT_EQ(item->IsActiveSelf(), s.active);
    }
    // The text keeps its place under the shared node after it is switched off.
    EXPECT_EQ(item->GetTransform().GetParent(), &Node()->GetTransform()) << "deactivated, not destroyed";
}

TEST_F(FloatDamageTextTest, EachSceneMakesItsNodeTurnedLikeTheViewOnce) {
    UseContent();
    km::SceneManager::Register("Field", [](km::Scene&) {});
    km::GameObject* view = km::GameObject::Create("TargetGroup");
    const glm::quat first = km::math::Euler(0, 40, 0);
    view->GetTransform().SetRotation(first);
    FloatDamageText::SetContent("+1", {0, 0, 0}, &view->GetTransform());
    km::GameObject* node = Node();
    ASSERT_NE(node, nullptr);
    // The view turns between the two calls. The node already exists, so the second text joins it
    // and the new angle is ignored.
    view->GetTransform().SetRotation(km::math::Euler(0, -70, 0));
    FloatDamageText::SetContent("+2", {0, 0, 0}, &view->GetTransform());
    EXPECT_EQ(Node(), node);
    EXPECT_EQ(node->GetTransform().GetChildCount(), 2);
    EXPECT_NEAR(glm::angle(node->GetTransform().GetRotation() * glm::inverse(first)), 0.0f, 1e-5f)
        << "the node keeps the rotation it was made with";

    // The node went with its scene: the next text makes a new one, turned like the view now.
    km::SceneManager::LoadScene("Field");
    Steps(1);
    // The old view went with its scene too, so a new one is needed and the earlier pointer must
    // not be used again.
    km::GameObject* turnedNow = km::GameObject::Create("TargetGroup");
    const glm::quat second = km::math::Euler(0, -70, 0);
    turnedNow->GetTransform().SetRotation(second);
    FloatDamageText::SetContent("+3", {0, 0, 0}, &turnedNow->GetTransform());
    ASSERT_NE(Node(), nullptr);
    // Just the new text: the two from the earlier scene were not carried over.
    EXPECT_EQ(Node()->GetTransform().GetChildCount(), 1);
    EXPECT_NEAR(glm::angle(Node()->GetTransform().GetRotation() * glm::inverse(second)), 0.0f, 1e-5f);
}

TEST_F(FloatDamageTextTest, ATextGoneWhileItsCallIsPendingRunsNothing) {
    UseContent();
    km::GameObject* item = FloatDamageText::SetContent("+5", {0, 0, 0}, nullptr);
    ASSERT_NE(item, nullptr);
    Steps(2);
    // Only the component is destroyed, 0.1 s into the wait, and its object stays. The effects of a
    // late call could therefore still be seen on it.
    km::GameObject::DestroyImmediate(item->GetComponent<FloatDamageText>());
    // Two seconds without a change: the text is still active and still 3 units above its point, so
    // neither the rise nor the switch-off took place.
    Steps(40);
    EXPECT_TRUE(item->IsActiveSelf());
    EXPECT_EQ(item->GetTransform().GetPosition(), glm::vec3(0, 3, 0));
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

// Covers the numbers shown over monsters, taken from a pool and started through Init. Two targets
// are at hand: monster_ has a controller with a life-bar anchor, and bare_ has no controller, so
// Init finds no anchor to place the number at.
class DamageNumberTest : public FloatDamageTextTest {
protected:
    void SetUp() override {
        FloatDamageTextTest::SetUp();
        UseContent();
        prefab_ = TemplateLoader::Load("UnPack/Dungeon/DamageText");
        ASSERT_TRUE(prefab_);
        // A monster whose enemy controller (left inactive) has a life-bar anchor.
        km::GameObject* enemy = km::GameObject::Create("Enemy");
        // Deactivated before the controller is added, so the controller never wakes. The tests
        // need nothing from it but its anchor handle.
        enemy->SetActive(false);
        anchor_ = km::GameObject::Create("HpBarPos");
        anchor_->GetTransform().SetPosition({3, 4, 20});
        auto* ctrl = enemy->AddComponent<EnemyController>();
        ctrl->hpBarPos = anchor_->GetHandle();
        monster_.EnemyCtrl = ctrl->GetHandleAs<EnemyController>();
    }
    FloatDamageText* Number() {
        km::GameObject* obj = corvane::ObjectPools::GetObject(prefab_);
        obj->GetTransform().SetPosition({-1, -1, -1});
        return obj ? obj->GetComponent<FloatDamageText>() : nullptr;
    }
    static ShootData Data(bool dodge, bool crit, int damage) {
        ShootData d;
        d.isDodge = dodge;
        d.isCrit = crit;
        d.hitDamage = damage;
        return d;
    }
    // Numbers start one unit below the anchor: (3,4,20) gives (3,3,20).
    glm::vec3 Base() const { return anchor_->GetTransform().GetPosition() + glm::vec3(0, -1, 0); }

    TemplateRef prefab_;
    km::GameObject* anchor_ = nullptr;
    TargetObject monster_;
    TargetObject bare_;
};

TEST_F(DamageNumberTest, ShowsMissOrTheDamageInTheZonesColour) {
    // The first two rows share score 1 and differ only in the dodge, which shows that a dodge wins
    // over the zone. Score 1 gives the larger red number and score 3 the smaller white one. In the
    // dodge row the crit mark stays untinted.
    const struct {
        bool dodge;
        int score;
        const char* text;
        int size;
        glm::vec4 colour;
        glm::vec4 mark;  // the crit mark's tint
    } cases[] = {
        {true, 1, "miss", 25, FloatDamageText::grayCol, glm::vec4(1)},
        {false, 1, "42", 30, FloatDamageText::redCol, FloatDamageText::redCol},
        {false, 3, "42", 25, FloatDamageText::whiteCol, FloatDamageText::whiteCol},
    };
    // The colours are stored as fractions of 255, so they are scaled back up to be compared with
    // whole channel values.
    EXPECT_EQ(FloatDamageText::redCol * 255.0f, glm::vec4(242, 34, 64, 255));
    EXPECT_EQ(FloatDamageText::whiteCol * 255.0f, glm::vec4(242, 242, 242, 255));
    EXPECT_EQ(FloatDamageText::grayCol * 255.0f, glm::vec4(121, 121, 121, 255));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::to_string(c.score));
        FloatDamageText* n = Number();
        ASSERT_NE(n, nullptr);
        ShootResult sr;
        sr.hitScore = c.score;
        n->Init(sr, Data(c.dodge, false, 42), &bare_);  // no anchor: it stays where it was put
        const km::TextMesh* t = n->damageText.Get();
        EXPECT_EQ(t->GetText(), c.text);
        EXPECT_EQ(t->GetFontSize(), c.size);
        EXPECT_EQ(t->GetColor(), c.colour);
        EXPECT_EQ(n->critImg.Get()->GetColor(), c.mark);
        // One second of frames. Without an anchor the number neither drifts nor returns to the
        // pool, so each pass of the loop gets another object.
        Steps(20);
        EXPECT_EQ(n->GetTransform().GetPosition(), glm::vec3(-1, -1, -1));
        EXPECT_TRUE(n->GetGameObject()->IsActiveSelf());
    }
}

TEST_F(DamageNumberTest, DriftsAlongItsCurveAndGoesBackToItsPool) {
    FloatDamageText* n = Number();
    ASSERT_NE(n, nullptr);
    // Two keys with matching tangents make a straight line, so the curve's value can be worked out
    // by hand: at 0.5 it is 1.
    n->animationCurve = km::Curve({km::Keyframe{0, 0, 2, 2}, km::Keyframe{1, 2, 2, 2}});  // 2t
    km::Random::Global().Seed(7);
    // Draws the sideways factor ahead of time. Seeding again with the same number makes Init draw
    // the same value, provided this stays its first draw and the range stays the same.
    const int r = km::Random::Global().Range(-5, 5);
    km::Random::Global().Seed(7);
    n->Init(ShootResult{}, Data(false, false, 9), &monster_);
    // The drift time runs one step ahead of the frames: four frames of 0.1 s give t = 0.5.
    km::FrameLoop::Step(4, 0.1);  // t = 0.5
    const glm::vec3 at = n->GetTransform().GetPosition();
    const glm::vec3 base = Base();
    EXPECT_NEAR(at.x, base.x + static_cast<float>(r) * 0.5f, 1e-4f);
    // The height is 5 times the curve's value, while x and z grow evenly with t. From the base
    // (3,3,20) that puts the number at y = 8 and z = 22.5.
    EXPECT_NEAR(at.y, base.y + 5.0f * 1.0f, 1e-4f);
    EXPECT_NEAR(at.z, base.z + 2.5f, 1e-4f);
    EXPECT_NEAR(n->GetTransform().GetLocalScale().x, 0.55f, 1e-4f);
    km::FrameLoop::Step(4, 0.1);
    EXPECT_FALSE(n->GetGameObject()->IsActiveSelf());
    // Switched off and handed back to its pool, where the next request can take it again.
    EXPECT_EQ(corvane::ObjectPools::Instance()->IdleCount(prefab_), 1u);
}

TEST_F(DamageNumberTest, ACriticalNumberShowsItsClipAtTheAnchorThenGoesBack) {
    FloatDamageText* n = Number();
    ASSERT_NE(n, nullptr);
    n->Init(ShootResult{}, Data(false, true, 99), &monster_);
    // Placed by Init itself, before any frame has run.
    EXPECT_EQ(n->GetTransform().GetPosition(), Base());
    const km::ClipPlayer* clip = n->mAni.Get();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsPlaying(FloatDamageText::kShowClip));
    const float length = clip->GetStateLength(FloatDamageText::kShowClip);
    // Stops just short of the clip's end. A clip of 0.52 s would give 10 - 1 = 9 frames, or 0.45
    // s, and the two frames stepped further down would then reach 0.55 s, past the end.
    Steps(static_cast<int>(length / 0.05f) - 1);
    EXPECT_TRUE(n->GetGameObject()->IsActiveSelf());
    // A critical number stays at its starting place for the whole clip, unlike the plain number in
    // the test above.
    EXPECT_EQ(n->GetTransform().GetPosition(), Base()) << "no drift";
    Steps(2);
    EXPECT_FALSE(n->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(corvane::ObjectPools::Instance()->IdleCount(prefab_), 1u);
}

}  // namespace
