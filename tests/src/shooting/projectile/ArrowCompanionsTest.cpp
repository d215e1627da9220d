// The pool's companions: the trail cache by arrow state, the scar marker and the HUD's arrow-count
// strip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TrailRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "shooting/projectile/ArrowCountInfo.h"
#include "shooting/projectile/ArrowEffectManager.h"
#include "shooting/projectile/ArrowFxDelay.h"
#include "shooting/projectile/ArrowScar.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

// Drives the trail cache, the scar marker and the count strip with real scene objects and reads
// the outcome back from the scene: parents, layers, active flags, renderer states and live object
// counts. The trail tests preload an ArrowEffectManager, then play and stop by arrow state. The
// scar tests build the marks by hand and call the component directly. The strip tests use a
// derived fixture that turns five images into a short text, so one string comparison covers both
// the enabled flags and the sprites.
class ArrowCompanionsTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        // The root has to be set before the first preload: the trail is cloned from a template
        // under the source tree's content folder. The base set-up runs first, so this root is the
        // one that stays.
        km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
    }
    // Looks at scene roots only, in all loaded scenes, so a trail that hangs under an arrow is not
    // counted. The IsAlive test leaves out objects that are already destroyed but still listed.
    static int Count(std::string_view name) {
        int n = 0;
        for (int i = 0; i < km::SceneManager::GetSceneCount(); ++i)
            for (km::GameObject* root : km::SceneManager::GetSceneAt(i)->GetRootObjects())
                if (root->IsAlive() && root->GetName() == name) ++n;
        return n;
    }
};

// The built trail effect, kept stopped for both states and made only once until ClearAll.
TEST_F(ArrowCompanionsTest, TheTrailCacheMakesOneStoppedEffectPerStateOnce) {
    ArrowEffectManager fx;
    fx.preLoadWhenArrowOK();
    EXPECT_TRUE(fx.isPreloadFinshed());
    for (ArrowState s : {ArrowState::fly, ArrowState::hit}) {
        SCOPED_TRACE(std::string(ArrowStateName(s)));
        // The cache hands out the base type DelayDisable. The cast checks the concrete class, and
        // the two ASSERTs stop the test before a null pointer is used below.
        auto* trail = dynamic_cast<ArrowFxDelay*>(fx.cached(s));
        ASSERT_NE(trail, nullptr) << "the template's ArrowFxDelay";
        ASSERT_NE(trail->mRenderer.Get(), nullptr);
        EXPECT_FALSE(trail->mRenderer.Get()->IsEnabled()) << "stopped";
    }
    EXPECT_NE(fx.cached(ArrowState::fly), fx.cached(ArrowState::hit)) << "one instance per state";
    EXPECT_EQ(Count("Arrow_Effect_Trail(Clone)"), 2);
    // The two clones are the fly and the hit effect. A preload that ignored the filled cache would
    // bring the count to 4.
    fx.preLoadWhenArrowOK();
    EXPECT_EQ(Count("Arrow_Effect_Trail(Clone)"), 2) << "a second preload makes nothing";

    DelayDisable* old = fx.cached(ArrowState::fly);
    // The object's pointer is taken before ClearAll, since the cache answers null for this state
    // afterwards. No frame runs in between, so the effect has to be dead as soon as ClearAll
    // returns.
    km::GameObject* oldObj = old->GetGameObject();
    fx.ClearAll();
    EXPECT_FALSE(fx.isPreloadFinshed());
    EXPECT_EQ(fx.cached(ArrowState::fly), nullptr);
    EXPECT_FALSE(oldObj->IsAlive());
    fx.preLoadWhenArrowOK();
    EXPECT_NE(fx.cached(ArrowState::fly), nullptr) << "a new preload after ClearAll";
}

TEST_F(ArrowCompanionsTest, AFlyTrailHangsUnderTheArrowAndLooksAwayFromTheOffset) {
    ArrowEffectManager fx;
    fx.preLoadWhenArrowOK();
    km::GameObject* arrow = km::GameObject::Create("Arrow");
    arrow->GetTransform().SetPosition({0, 0, 5});
    arrow->SetLayer(km::Layers::NameToLayer("Target"));
    for (ArrowState s : {ArrowState::fly, ArrowState::hit}) {
        SCOPED_TRACE(std::string(ArrowStateName(s)));
        auto* trail = static_cast<ArrowFxDelay*>(fx.cached(s));
        // A turn of 30 degrees about y before the play separates the two states: fly has to
        // overwrite it, hit has to keep it. Without the turn, a trail on the z axis would look
        // along +z already and the fly check could pass with nothing done.
        trail->GetTransform().SetLocalRotation(km::math::Euler(0, 30, 0));
        fx.playArrowFx(s, &arrow->GetTransform(), {0, 0, -20});
        km::Transform& t = trail->GetTransform();
        EXPECT_EQ(t.GetParent(), &arrow->GetTransform());
        EXPECT_EQ(trail->GetGameObject()->GetLayer(), arrow->GetLayer());
        EXPECT_TRUE(trail->mRenderer.Get()->IsEnabled());
        // The offset (0, 0, -20) makes the point to look at (0, 0, 20) in world space. The
        // direction is taken from the trail's own world position, so the check holds wherever the
        // trail sits under the arrow.
        const glm::vec3 toPoint = glm::normalize(glm::vec3(0, 0, 20) - t.GetPosition());
        if (s == ArrowState::fly)
            EXPECT_NEAR(glm::dot(t.Forward(), toPoint), 1.0f, 1e-4f) << "faces the point -offset";
        else
            EXPECT_NEAR(km::math::EulerAngles(t.GetLocalRotation()).y, 30.0f, 1e-3f) << "keeps its pose";
        fx.stopArrowFx(s);
        EXPECT_FALSE(trail->mRenderer.Get()->IsEnabled());
    }
}

// No preload, or effects gone with their scene: one error line a call, nothing played.
TEST_F(ArrowCompanionsTest, AMissingTrailIsOneErrorLine) {
    ArrowEffectManager fx;
    km::GameObject* arrow = km::GameObject::Create("Arrow");
    fx.playArrowFx(ArrowState::hit, &arrow->GetTransform(), {});
    EXPECT_EQ(CountLog("playArrowFx arrowFxCached is not has DelayDisable state=hit", km::LogLevel::Error),
              1);
    // A stop with nothing cached has to return normally. Its log output is not judged, because the
    // log is cleared before the second half.
    fx.stopArrowFx(ArrowState::hit);
    fx.preLoadWhenArrowOK();
    km::SceneManager::Register("Other", [](km::Scene&) {});
    // Loading an empty scene takes the cached effects away while the manager lives on, so its
    // entries now refer to objects that are gone. That is a different state from a cache that was
    // never filled, yet it must end in the same error.
    km::SceneManager::LoadScene("Other");
    Frames(1);
    ClearLog();
    // The first arrow went with its scene, so the pointer is given a new object before it is used
    // again.
    arrow = km::GameObject::Create("Arrow");
    fx.playArrowFx(ArrowState::fly, &arrow->GetTransform(), {});
    EXPECT_EQ(CountLog("playArrowFx arrowFxCached is not has DelayDisable state=fly", km::LogLevel::Error),
              1);
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
    EXPECT_EQ(arrow->GetTransform().GetChildCount(), 0);
}

TEST_F(ArrowCompanionsTest, AScarShowsTheMarkOfItsWeaponAndHidesWhenItStarts) {
    km::GameObject* obj = km::GameObject::Create("Scar");
    km::GameObject* scarMark = km::GameObject::Create("ArrowScar");
    km::GameObject* decal = km::GameObject::Create("BulletDecal");
    scarMark->GetTransform().SetParent(&obj->GetTransform(), false);
    decal->GetTransform().SetParent(&obj->GetTransform(), false);
    auto* scar = obj->AddComponent<ArrowScar>();
    // Both handles are set before the first frame, because the component starts in that frame and
    // hides its object then.
    scar->arrowScar = scarMark->GetHandle();
    scar->bulletDecal = decal->GetHandle();
    Frames(1);
    EXPECT_FALSE(obj->IsActiveSelf()) << "hidden when it starts";
    EXPECT_EQ(scar->trans, &obj->GetTransform());
    // Weapons 30, 39 and 50 leave an arrow mark, the others a bullet decal. 31 lies between two
    // arrow weapons and still gets the decal, so the choice goes by single numbers and not by a
    // range.
    const struct {
        int weapon;
        bool arrow;
    } cases[] = {{30, true}, {39, true}, {50, true}, {81, false}, {31, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        // Hidden again before each call, so the active check proves that showScar switches the
        // object on.
        obj->SetActive(false);
        scar->showScar({1, 2, 3}, {0, 1, 0}, c.weapon);
        EXPECT_TRUE(obj->IsActiveSelf());
        EXPECT_EQ(scarMark->IsActiveSelf(), c.arrow);
        EXPECT_EQ(decal->IsActiveSelf(), !c.arrow);
        EXPECT_EQ(obj->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
        // The normal points straight up, parallel to the usual up vector. That is the awkward case
        // for a look rotation, which needs another reference axis there.
        EXPECT_NEAR(glm::dot(obj->GetTransform().Forward(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f)
            << "its forward axis along the normal";
    }
}

TEST_F(ArrowCompanionsTest, AScarZeroesItsPlaceForAnArrowAndMovesItsActiveObjectsToDefault) {
    const int target = km::Layers::NameToLayer("Target");
    km::GameObject* obj = km::GameObject::Create("Scar");
    auto* scar = obj->AddComponent<ArrowScar>();
    km::GameObject* shown = km::GameObject::Create("Shown");
    km::GameObject* hidden = km::GameObject::Create("Hidden");
    km::GameObject* underHidden = km::GameObject::Create("UnderHidden");
    shown->GetTransform().SetParent(&obj->GetTransform(), false);
    hidden->GetTransform().SetParent(&obj->GetTransform(), false);
    underHidden->GetTransform().SetParent(&hidden->GetTransform(), false);
    for (km::GameObject* o : {obj, shown, hidden, underHidden})
        o->SetLayer(target);
    // Only Hidden itself is switched off. UnderHidden keeps its own active flag but is inactive
    // through its parent, so its unchanged layer shows that the whole branch below an inactive
    // object is left out.
    hidden->SetActive(false);
    scar->ChangeChildLayer();
    EXPECT_EQ(obj->GetLayer(), 0);
    EXPECT_EQ(shown->GetLayer(), 0);
    EXPECT_EQ(hidden->GetLayer(), target) << "inactive objects keep their layer";
    EXPECT_EQ(underHidden->GetLayer(), target);

    km::GameObject* arrowObj = km::GameObject::Create("Arrow");
    ArrowObject* arrow = MakeTestArrow(arrowObj);
    obj->GetTransform().SetLocalPosition({4, 5, 6});
    // A null arrow leaves the place at (4, 5, 6), while a real one sets the local position to
    // zero. The pair of calls shows that the reset depends on the argument.
    scar->addParent(nullptr);
    EXPECT_EQ(obj->GetTransform().GetLocalPosition(), glm::vec3(4, 5, 6));
    scar->addParent(arrow);
    EXPECT_EQ(obj->GetTransform().GetLocalPosition(), glm::vec3(0));
}

class ArrowCountInfoTest : public ArrowCompanionsTest {
protected:
    void SetUp() override {
        ArrowCompanionsTest::SetUp();
        km::GameObject* obj = km::GameObject::Create("ArrowCount");
        strip = obj->AddComponent<ArrowCountInfo>();
        // Two distinct sprite objects without content are enough, because Marks tells them apart
        // by pointer and not by picture.
        strip->UnUsed = std::make_shared<km::Sprite>();
        strip->Used = std::make_shared<km::Sprite>();
        for (int i = 0; i < 5; ++i) {
            km::GameObject* mark = km::GameObject::Create("Arrow" + std::to_string(i));
            mark->GetTransform().SetParent(&obj->GetTransform(), false);
            // Handles go in by rising index, so character i of Marks stands for Arrows[i].
            strip->Arrows.push_back(mark->AddComponent<km::Image>()->GetHandleAs<km::Image>());
        }
    }
    // The strip as text: 'o' UnUsed, 'x' Used, '-' no sprite, '.' for a disabled image.
    std::string Marks() const {
        // The enabled flag is tested first, so the sprite of a disabled image does not show in the
        // text. The handles are used without a null test: the images have to outlive the call.
        std::string s;
        for (const auto& h : strip->Arrows) {
            const km::Image* image = h.Get();
            if (!image->IsEnabled())
                s += '.';
            else if (image->GetSprite() == strip->UnUsed)
                s += 'o';
            else if (image->GetSprite() == strip->Used)
                s += 'x';
            else
                s += '-';
        }
        return s;
    }
    // Set in SetUp and owned by its scene object, so it is not deleted here.
    ArrowCountInfo* strip = nullptr;
};

TEST_F(ArrowCountInfoTest, InitEnablesTheTotalAndMarksTheUnusedFirst) {
    EXPECT_EQ(strip->MaxArrowCount(), 5);
    EXPECT_EQ(ArrowCountInfo().MaxArrowCount(), 0) << "no images";
    // Image i is enabled while i < total and gets UnUsed while i < total - cur + 1. For 2 of 3 the
    // limit is 2, giving "oox" and two disabled images. For 0 of 3 the limit is 4, but the total
    // stops it at three. For 9 of 7 the limit is -1, so all five are Used.
    const struct {
        int cur, total;
        const char* marks;
    } cases[] = {
        {3, 5, "oooxx"},  // i < total - cur + 1 = 3
        {1, 5, "ooooo"}, {5, 5, "oxxxx"}, {0, 3, "ooo.."},
        {2, 3, "oox.."}, {0, 0, "....."}, {9, 7, "xxxxx"},  // more images asked for than exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cur) + " of " + std::to_string(c.total));
        // With all five images enabled beforehand, a dot can only come from Init switching an
        // image off in this very case.
        for (const auto& h : strip->Arrows)
            h.Get()->SetEnabled(true);
        strip->Init(c.cur, c.total);
        // mTotal keeps the total that was asked for, 7 in the last case, and is not cut to the
        // five images.
        EXPECT_EQ(strip->mTotal, c.total);
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(ArrowCountInfoTest, TheCurrentArrowMarksTheLastOnesUsed) {
    strip->Init(1, 4);
    ASSERT_EQ(Marks(), "oooo.");
    // The last a of the mTotal images become Used: cur 3 of 4 gives a = 3 and "oxxx". This is one
    // mark more than Init sets for the same numbers. The cases run on one strip, and going from
    // "xxxx" back to "ooox" shows that a call also restores UnUsed.
    const struct {
        int cur;
        const char* marks;
    } cases[] = {
        {1, "ooox."}, {3, "oxxx."},  {4, "xxxx."}, {9, "xxxx."},  // a = min(mTotal, cur)
        {0, "ooox."}, {-2, "ooox."},                              // a = 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cur);
        strip->showCurrentArrow(c.cur);
        EXPECT_EQ(Marks(), c.marks);
    }
}

}  // namespace
}  // namespace shootingtest
