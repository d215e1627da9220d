// The device tier: scores, tiers, the quality level it sets and the derived features.
#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "frame/res/DetectHardware.h"
#include "frame/util/FrameRate.h"
#include "support/EngineTest.h"

namespace {

namespace G = km::GraphicsDeviceType;

class DeviceTierTest : public km::test::EngineTest {};

// One device description, with everything that is expected to follow from it: the score total, the
// tier and the features derived from the tier.
struct TierCase {
    int api, memoryMB, frequencyMHz;
    int total;
    End_Device tier;
    Material_Feature material;
    Shadow_Feature shadow;
};

TEST_F(DeviceTierTest, ScoresFileTheDeviceAndSetThePlatformQualityLevel) {
    // The totals fit an API score plus whole units of 256 MB and 1024 MHz. The unknown API 99 adds
    // nothing, so 2047 MB gives 7, 1024 MHz gives 1, and the total is 8. Negative sizes count as
    // 0, which leaves Direct3D11 with its 10. The rows also pin the tier edges: 5 is low, 6 and 7
    // are middle, 8 is high.
    const TierCase cases[] = {
        {G::OpenGLES3, 2048, 2000, 12, End_Device::HighEnd, Material_Feature::PBR,
         Shadow_Feature::Soft_Shadow},
        {G::OpenGLES2, 512, 2400, 5, End_Device::LowEnd, Material_Feature::MOBILEDIFF,
         Shadow_Feature::Disable_Shadow},
        {G::Vulkan, 0, 0, 6, End_Device::MiddleEnd, Material_Feature::MOBILESPEC,
         Shadow_Feature::Hard_Shadow},
        {G::Metal, 256, 1023, 7, End_Device::MiddleEnd, Material_Feature::MOBILESPEC,
         Shadow_Feature::Hard_Shadow},
        {G::Direct3D11, -5, -1, 10, End_Device::HighEnd, Material_Feature::PBR, Shadow_Feature::Soft_Shadow},
        {99, 2047, 1024, 8, End_Device::HighEnd, Material_Feature::PBR, Shadow_Feature::Soft_Shadow},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(c.total);
        km::Device::Settings().qualityLevel = 1 - static_cast<int>(c.tier) / 2;  // not the expected one
        km::Device::Settings().graphicsDeviceType = c.api;
        km::Device::Settings().graphicsMemoryMB = c.memoryMB;
        km::Device::Settings().processorFrequencyMHz = c.frequencyMHz;
        // Reads the settings written just above, so they have to be in place first. Construction
        // also writes the platform's quality level.
        DetectHardware hw;
        EXPECT_EQ(hw.gpu().Total(), c.total);
        EXPECT_EQ(hw.performance(), c.tier);
        EXPECT_EQ(km::Device::QualityLevel(), static_cast<int>(c.tier));  // the platform level
        EXPECT_EQ(hw.m_feature(), c.material);
        EXPECT_EQ(hw.s_feature(), c.shadow);
        EXPECT_EQ(hw.l_feature(), c.tier != End_Device::LowEnd);
        EXPECT_EQ(hw.f_feature(), c.tier != End_Device::LowEnd);
    }
}

TEST_F(DeviceTierTest, MemoryAndFrequencyScoresAreWholeUnits) {
    // Remainders are dropped: 255 MB is still 0 and 256 MB is 1, while 2047 MHz stays at 1 because
    // the second unit begins at 2048.
    EXPECT_EQ(Hardware(0, 255, 0).Graphics_MemorySize, 0);
    EXPECT_EQ(Hardware(0, 256, 0).Graphics_MemorySize, 1);
    EXPECT_EQ(Hardware(0, 0, 2047).Graphics_Frequency, 1);
    EXPECT_EQ(Hardware(G::OpenGLCore, 0, 0).OPENGL_ES_API, 10);
    EXPECT_EQ(Hardware(G::Direct3D12, 0, 0).OPENGL_ES_API, 10);
}

TEST_F(DeviceTierTest, QualityPropertyFollowsTheNumberOfPlatformLevels) {
    struct Case {
        int levels;
        int low, middle, high;
    };
    // Low is the first level, middle is half the count and high is the last: 6 levels give 0, 6/2
    // = 3 and 6-1 = 5, and 3 levels give 0, 1 and 2. With no levels the result stays 0 and does
    // not become -1.
    for (const Case c : {Case{6, 0, 3, 5}, Case{3, 0, 1, 2}, Case{0, 0, 0, 0}, Case{1, 0, 0, 0}}) {
        SCOPED_TRACE(c.levels);
        // Only the number of names matters here, so they can all be the same.
        km::Device::Settings().qualityLevelNames.assign(static_cast<size_t>(c.levels), "level");
        DetectHardware hw(Hardware(G::OpenGLES3, 2048, 2000));
        hw.performance(End_Device::LowEnd);
        EXPECT_EQ(hw.quality(), c.low);
        hw.performance(End_Device::MiddleEnd);
        EXPECT_EQ(hw.quality(), c.middle);
        hw.performance(End_Device::HighEnd);
        EXPECT_EQ(hw.quality(), c.high);
        // A value that is no tier falls back to the lowest quality and features.
        hw.performance(static_cast<End_Device>(7));
        EXPECT_EQ(hw.quality(), 0);
        EXPECT_EQ(hw.m_feature(), Material_Feature::MOBILEDIFF);
        EXPECT_EQ(hw.s_feature(), Shadow_Feature::Disable_Shadow);
    }
}

TEST_F(DeviceTierTest, OverwritingTheTierLeavesTheQualityLevelSet) {
    DetectHardware hw(Hardware(G::OpenGLES2, 512, 2400));
    ASSERT_EQ(km::Device::QualityLevel(), 0);
    // The constructor filed this device as low (1 + 2 + 2 = 5) and set level 0. The setter changes
    // the tier and what is derived from it, but leaves the platform level alone.
    hw.performance(End_Device::HighEnd);
    EXPECT_EQ(hw.m_feature(), Material_Feature::PBR);
    EXPECT_EQ(km::Device::QualityLevel(), 0);
}

TEST_F(DeviceTierTest, FrameCounterMeasuresHalfSecondPeriodsOfRealTime) {
    km::GameObject* obj = km::GameObject::Create("fps");
    auto* fps = obj->AddComponent<tarvo::FPSCtrl>();
    // The target is set as soon as the component is added, before any frame has run.
    EXPECT_EQ(km::Device::TargetFrameRate(), 60);
    fps->targetRate = 30;
    // Started in frame 1 (real time 1/60): the first period ends after frame 31, the next
    // one 0.5 s after the first's due time, not after the frame that measured it.
    km::FrameLoop::Step(32);
    // 32 frames counted over a nominal 0.5 s give 32 / 0.5 = 64; the next period holds 30 frames
    // and gives 60.
    EXPECT_EQ(fps->CurrentFps(), 64);
    km::FrameLoop::Step(30);
    EXPECT_EQ(fps->CurrentFps(), 60);
    EXPECT_EQ(fps->Label(End_Device::HighEnd), "fps:60 t:30 A:HighEnd");
}

TEST_F(DeviceTierTest, FullTurboAsksForSixtyFramesWhenItFirstRuns) {
    km::GameObject* obj = km::GameObject::Create("turbo");
    obj->AddComponent<FullTurbo>();
    // Adding the component changes nothing yet; the first frame sets the target.
    EXPECT_EQ(km::Device::TargetFrameRate(), -1);
    km::FrameLoop::Step(1);
    EXPECT_EQ(km::Device::TargetFrameRate(), 60);
}

}  // namespace
