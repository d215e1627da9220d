// Audio sources on real time: self-stop after length / pitch, loop, delay, pause, trace lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

// A one-second clip on a fresh source, with trace lines collected in a vector the tests can read.
// Times expected below follow from that length: at pitch 2 the clip lasts 0.5 s.
class AudioTest : public EngineTest {
protected:
    AudioSource* source = nullptr;
    std::vector<std::string> trace;
    void SetUp() override {
        EngineTest::SetUp();
        // Far longer than the seconds these tests step through, so no fixed step falls due in
        // between.
        Time::SetFixedDeltaTime(1000.0);
        // The sink captures this fixture, so TearDown has to disable it before the vector goes
        // away.
        Trace::Enable([this](std::string_view line) { trace.emplace_back(line); });
        source = GameObject::Create("Sound")->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<AudioClip>("SE_STAR", 1.0f));
    }
    void TearDown() override {
        Trace::Disable();
        EngineTest::TearDown();
    }
};

TEST_F(AudioTest, StopsAfterItsLengthOnRealTimeEvenWhileTheGameIsPaused) {
    // With game time stopped, the position can advance on real frame time alone.
    Time::SetTimeScale(0.0);
    source->Play();
    FrameLoop::Step(9, 0.1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.9f, 1e-5f);
    // Eleven frames make 1.1 s, clearly past the 1 s end, so float rounding at exactly 1.0 does
    // not decide the result.
    FrameLoop::Step(2, 0.1);
    EXPECT_FALSE(source->IsPlaying());
    // A source that has run out reads 0, not the clip's length.
    EXPECT_EQ(source->GetTime(), 0.0f);
}

TEST_F(AudioTest, PitchLoopDelayAndPause) {
    struct Case {
        float pitch;
        bool loop;
        int framesOf100ms;
        bool playing;
    } cases[] = {
        {2.0f, false, 4, true},  {2.0f, false, 5, false},   // length / pitch = 0.5 s
        {0.5f, false, 19, true}, {0.5f, false, 21, false},  // 2 s
        {1.0f, true, 35, true},  {0.0f, false, 50, true},   // looping; pitch 0 never ends
    };
    for (const auto& c : cases) {
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        source->Play();
        FrameLoop::Step(c.framesOf100ms, 0.1);
        EXPECT_EQ(source->IsPlaying(), c.playing) << "pitch " << c.pitch << " frames " << c.framesOf100ms;
        // Ends the looping and pitch 0 cases, which would otherwise still be playing when the next
        // case starts.
        source->Stop();
    }

    source->SetPitch(1.0f);
    source->SetLoop(false);
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->IsPlaying());  // waiting counts as playing
    // These five frames use up the 0.5 s delay; the next five are the first that move the
    // position.
    FrameLoop::Step(5, 0.1);
    EXPECT_EQ(source->GetTime(), 0.0f);
    FrameLoop::Step(5, 0.1);
    EXPECT_NEAR(source->GetTime(), 0.5f, 1e-5f);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // Two seconds pass here, twice the clip's length, so a pause that kept counting would have
    // ended it. Resumed at 0.5 s, six more frames are enough to finish.
    FrameLoop::Step(20, 0.1);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    FrameLoop::Step(6, 0.1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, TraceLinesNameTheClipAndTheChannel) {
    source->Play();
    source->SetChannel(3);
    // Two frames of 0.1 s cover the delay, hence f2 in the second line. The channel set above
    // shows up there as the trailing 3.
    source->PlayDelayed(0.2f);
    FrameLoop::Step(1, 0.1);
    EXPECT_EQ(trace.size(), 1u);  // the delayed start is traced when it sounds
    FrameLoop::Step(1, 0.1);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], "f0 sound SE_STAR");
    EXPECT_EQ(trace[1], "f2 sound SE_STAR 3");
}

TEST_F(AudioTest, DisabledSourcesDoNotPlayAndDisablingStops) {
    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(CountLog("cannot play while disabled"), 1);

    // playOnAwake plays on each enable; without a clip nothing happens.
    source->GetGameObject()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    auto* empty = GameObject::Create("Channel")->AddComponent<AudioSource>();
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());

    // Volume above 1 is clamped.
    source->SetVolume(3.0f);
    EXPECT_EQ(source->GetVolume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    EXPECT_EQ(AudioListener::GetVolume(), 0.25f);
}

TEST_F(AudioTest, ClipDescriptions) {
    auto clip = AudioClip::FromJsonText(R"({"length": 0.82})", "SE_HIT_1");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "SE_HIT_1");
    EXPECT_FLOAT_EQ(clip->Length(), 0.82f);
    for (const char* bad :
         {R"({})", R"({"length": -1})", R"({"length": "long"})", "[", R"({"name": 3, "length": 1})"})
        EXPECT_EQ(AudioClip::FromJsonText(bad, "bad"), nullptr) << bad;
    // One error line for each rejected text, including the broken JSON and the name that is not a
    // string.
    EXPECT_EQ(CountLog("audio clip bad:", LogLevel::Error), 5);
}

}  // namespace
}  // namespace km::test
