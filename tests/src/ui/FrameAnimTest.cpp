// The sprite-frame players, the light-sweep set-up and the scale tween on the frame clock (1/60 s
// frames, 0.02 s fixed steps).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "ui/widgets/FrameAnim.h"
#include "ui/widgets/ImageFlashEffect.h"
#include "ui/widgets/SequenceOfFramesAni.h"
#include "ui/widgets/SequentialFrameAnimation.h"
#include "ui/widgets/TweenScale.h"

namespace {

class FrameAnimTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
        for (int i = 0; i < 12; ++i) {
            auto s = std::make_shared<km::Sprite>();
            s->name = "frame" + std::to_string(i);
            sprites.push_back(s);
        }
    }
    static void Step(int frames = 1) { km::FrameLoop::Step(frames, 1.0 / 60.0); }
    // An inactive object with an image, so a component added to it wakes with its fields set.
    km::GameObject* Holder(const char* name) {
        km::GameObject* obj = km::GameObject::Create(name);
        obj->SetActive(false);
        image = obj->AddComponent<km::Image>();
        return obj;
    }
    // The index of the sprite the image shows, -1 for none.
    int Shown() const {
        for (size_t i = 0; i < sprites.size(); ++i)
            if (image->GetSprite() == sprites[i]) return static_cast<int>(i);
        return -1;
    }
    std::vector<km::SpriteRef> First(int n) const { return {sprites.begin(), sprites.begin() + n}; }

    std::vector<km::SpriteRef> sprites;
    km::Image* image = nullptr;
};

// Sprites 0 .. n - 2 are seen for delayTime each; the last is set as the object hides.
TEST_F(FrameAnimTest, FrameAnimPlaysOnceAndHidesItself) {
    km::GameObject* obj = Holder("Frames");
    FrameAnim* anim = obj->AddComponent<FrameAnim>();
    anim->image = image->GetHandleAs<km::Image>();
    anim->animationSprites = First(4);
    anim->delayTime = 0.1f;
    anim->PlayAnimation();
    std::vector<int> seen;
    for (int f = 0; f < 60 && obj->IsActiveSelf(); ++f) {
        if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
        Step();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(obj->IsActiveSelf());
    EXPECT_EQ(Shown(), 3);

    anim->animationSprites = First(1);
    anim->PlayAnimation();
    EXPECT_FALSE(obj->IsActiveSelf()) << "shown and hidden in one step";
    EXPECT_EQ(Shown(), 0);

    anim->animationSprites.clear();
    anim->PlayAnimation();
    EXPECT_EQ(CountLog("pls cfg animationSprites", km::LogLevel::Error), 1);
    EXPECT_FALSE(obj->IsActiveSelf());

    // Without an image it takes its own, with one error line.
    anim->image = {};
    anim->animationSprites = First(2);
    anim->PlayAnimation();
    EXPECT_EQ(CountLog("pls cfg image", km::LogLevel::Error), 1);
    EXPECT_EQ(anim->image.Get(), image);
}

// 4 sprites, one pass: 1, 2, then the wrap to 0, and it stops; endless it cycles 0, 1, 2.
TEST_F(FrameAnimTest, SequenceOfFramesPlaysItsPasses) {
    for (const int loops : {1, -1}) {
        km::GameObject* obj = Holder("Sequence");
        SequenceOfFramesAni* seq = obj->AddComponent<SequenceOfFramesAni>();
        seq->mSequenceSprite = First(4);
        seq->mImage = image->GetHandleAs<km::Image>();
        seq->loopTimes = loops;
        obj->SetActive(true);
        std::vector<int> seen;
        for (int f = 0; f < 120; ++f) {
            Step();
            if (Shown() >= 0 && (seen.empty() || seen.back() != Shown())) seen.push_back(Shown());
        }
        if (loops == 1) {
            EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
            EXPECT_FALSE(seq->isPlay);
        } else {
            ASSERT_GE(seen.size(), 6u);
            EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6), (std::vector<int>{1, 2, 0, 1, 2, 0}));
            EXPECT_TRUE(seq->isPlay);
            // Stop in mid-pass runs on to sprite 0 and stops there.
            seq->Stop();
            for (int f = 0; f < 30; ++f)
                Step();
            EXPECT_FALSE(seq->isPlay);
            EXPECT_EQ(Shown(), 0);
        }
        km::GameObject::DestroyImmediate(obj);
    }
}

// At 5 fps sprites 1 to 9 of ten, one every 0.2 s, then it stops.
TEST_F(FrameAnimTest, SequentialFramesShowOneToNine) {
    km::GameObject* obj = Holder("Sequential");
    SequentialFrameAnimation* anim = obj->AddComponent<SequentialFrameAnimation>();
    anim->m_spriteList = First(10);
    anim->m_auto = true;
    obj->SetActive(true);
    std::vector<int> seen;
    for (int f = 0; f < 180; ++f) {
        Step();
        if (Shown() >= 0 && (seen.empty() || seen.back() != Shown())) seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(anim->m_play);
}

// Duration 4 over Interval 3: a warning and 4.5; the copy carries the light values and the
// picture's texture; no material: a warning only; on a text: the error line.
TEST_F(FrameAnimTest, TheFlashEffectSetsUpItsMaterialCopy) {
    km::GameObject* obj = Holder("Flash");
    auto tex = std::make_shared<km::Sprite>();
    tex->texture = "Sweep";
    image->SetSprite(tex);
    auto material = std::make_shared<km::Material>(nullptr, "Flash");
    ImageFlashEffect* fx = obj->AddComponent<ImageFlashEffect>();
    fx->Material = material;
    fx->Duration = 4.0f;
    fx->Interval = 3.0f;
    obj->SetActive(true);
    EXPECT_EQ(CountLog("ImageFlashEffect.UpdateParam:Duration need less Interval", km::LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(fx->Interval, 4.5f);
    ASSERT_NE(fx->mDynaMaterial, nullptr);
    EXPECT_NE(fx->mDynaMaterial, material);
    EXPECT_EQ(fx->mDynaMaterial->GetName(), "Flash(Copy)");
    EXPECT_FLOAT_EQ(fx->mDynaMaterial->GetFloat("_LightInterval"), 4.5f);
    EXPECT_FLOAT_EQ(fx->mDynaMaterial->GetFloat("_LightAngle"), 45.0f);
    EXPECT_EQ(fx->mDynaMaterial->GetTexture("_MainTex"), "Sweep");
    EXPECT_EQ(image->material, fx->mDynaMaterial);

    km::GameObject* bare = Holder("NoMaterial");
    bare->AddComponent<ImageFlashEffect>();
    bare->SetActive(true);
    EXPECT_EQ(CountLog("Metarial is miss", km::LogLevel::Warning), 1);

    km::GameObject* label = km::GameObject::Create("Label");
    label->SetActive(false);
    label->AddComponent<km::Text>();
    ImageFlashEffect* onText = label->AddComponent<ImageFlashEffect>();
    onText->Material = material;
    label->SetActive(true);
    EXPECT_EQ(CountLog("FlashEffec need component type of Image", km::LogLevel::Error), 1);
}

// The scale tween waits its delay, then runs and stops `during` seconds later (real time).
TEST_F(FrameAnimTest, TweenScaleStopsDuringSecondsAfterItsDelay) {
    km::GameObject* obj = km::GameObject::Create("Scaled");
    obj->SetActive(false);
    tarvo::TweenScale* tween = obj->AddComponent<tarvo::TweenScale>();
    tween->from = glm::vec3(0.5f);
    tween->to = glm::vec3(1.0f);
    tween->during = 0.5f;
    tween->delay = 0.25f;
    tween->playOnAwake = true;
    obj->SetActive(true);
    EXPECT_FLOAT_EQ(obj->GetTransform().GetLocalScale().x, 0.5f);
    Step(12);
    EXPECT_TRUE(tween->mDoUpdate);
    EXPECT_FLOAT_EQ(obj->GetTransform().GetLocalScale().x, 0.5f) << "still in its delay";
    Step(28);
    EXPECT_TRUE(tween->mDoUpdate);
    EXPECT_GT(obj->GetTransform().GetLocalScale().x, 0.5f);
    Step(5);
    EXPECT_TRUE(tween->mDoUpdate) << "0.75 s in";
    Step(3);
    EXPECT_FALSE(tween->mDoUpdate) << "0.8 s in: more than 0.5 s after the delay ended (frame 16)";
}

}  // namespace
