// The sound manager and engine: channel choice, music on channel 0, mutes and fades.
#include <gtest/gtest.h>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/loop/FrameLoop.h"
#include "engine/time/Time.h"
#include "frame/core/Core.h"
#include "src/frame/sound/SoundFixture.h"

namespace {

using km::FrameLoop;
using km::Time;
using Qel::Sound::MuteType;
using soundtest::SoundTest;

// Plays sounds through SoundManager and reads the result from the engine's channels. Channel 0
// carries music and channels 1 to 7 carry effects, though a fade-in may take channel 0 when it is
// idle. Effects played by id return their channel at once, or -1 when refused, while music needs a
// frame before its clip is on the channel. Mute values are written to the player record, which is
// reached through Core::DCore.
TEST_F(SoundTest, SevenEffectsPlayAndAnEighthIsDropped) {
    const int ids[] = {7, 24, 38, 49, 61, 62, 63};
    // The lowest idle channel is taken each time: id 7 lands on channel 1 and id 63 on channel 7.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Sound().PlaySoundfx(ids[i], true), i + 1);
    EXPECT_EQ(Sound().PlaySoundfx(67, false), -1);
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(ClipOn(i + 1), "SE_TITLE") << "nothing is cut off";
    EXPECT_EQ(ClipOn(0), "") << "effects never take the music channel";
    // The play by name is checked through the clip names, and two frames leave time for a late
    // start.
    Sound().Play("SE_TITLE", MuteType::SoundEff, false, 1.0f);
    FrameLoop::Step(2, 1.0 / 60);
    for (int i = 1; i < 8; ++i)
        EXPECT_NE(ClipOn(i), "SE_TITLE");
    EXPECT_EQ(Sound().PlaySoundfx(Qel::Sound::SoundEnum::None, false), -1);
    EXPECT_EQ(Sound().PlaySoundfx(5000, false), -1) << "no such row";
    // -1 is what a refused play returns, so passing it on to Stop must do no harm.
    Sound().Stop(-1);
    Sound().StopAll();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ClipOn(i), "");
}

TEST_F(SoundTest, MusicOnChannelZeroAndMutes) {
    Sound().PlayBGM(3, true);
    EXPECT_EQ(ClipOn(0), "") << "music loads asynchronously";
    FrameLoop::Step(1, 1.0 / 60);
    EXPECT_EQ(ClipOn(0), "BGM_LOBBY");
    Sound().PlayBGM(1, true);
    FrameLoop::Step(1, 1.0 / 60);
    EXPECT_EQ(ClipOn(0), "AMB_HARBOR") << "new music replaces the old";
}

TEST_F(SoundTest, MutesDropRequestsButNeverStops) {
    // Set before this test first uses the manager, which takes the player record when it is made.
    QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    ASSERT_NE(proxy, nullptr);
    // A clip arriving after its kind was muted does not play.
    Sound().PlayBGM(3, true);
    // The request was accepted unmuted and the mute falls before the frame that brings the clip,
    // so the mute has to be checked again on arrival.
    proxy->MuteType(1);
    FrameLoop::Step(1, 1.0 / 60);
    EXPECT_EQ(ClipOn(0), "");
    Sound().PlayBGM(3, true);
    FrameLoop::Step(1, 1.0 / 60);
    EXPECT_EQ(ClipOn(0), "") << "a muted request is dropped";

    proxy->MuteType(0);
    // Both an effect and music are started before the mutes, so the stop and the fade below have
    // something to act on.
    const int ch = Sound().PlaySoundfx(67, true);
    Sound().PlayBGM(3, true);
    FrameLoop::Step(1, 1.0 / 60);
    proxy->MuteType(2);
    EXPECT_EQ(Sound().PlaySoundfx(61, false), -1);
    Sound().Stop("SE_TITLE", MuteType::SoundEff);
    EXPECT_EQ(ClipOn(ch), "") << "stopping is never refused because effects are muted";
    proxy->MuteType(3);  // music muted too: its own kind
    Sound().FadeOutSound(0, 0.1f);
    // A 0.1 s fade takes 6 frames at 60 per second; ten leave room to spare.
    FrameLoop::Step(10, 1.0 / 60);
    EXPECT_EQ(ClipOn(0), "") << "nor is fading out, even under its own kind's mute";
    proxy->MuteType(7);
    EXPECT_EQ(Sound().muteType(), MuteType::None) << "an undefined stored value counts as None";
    QelCore::Core::DCore = nullptr;
}

TEST_F(SoundTest, FadesRunOnGameTime) {
    const int ch = Sound().PlaySoundfx(67, true);
    ASSERT_EQ(ch, 1);
    Sound().FadeOutSound(ch, 1.0f);
    Time::SetTimeScale(0.0);
    FrameLoop::Step(30, 1.0 / 60);
    EXPECT_FLOAT_EQ(Engine().Volume(ch), 1.0f) << "a stopped game holds the fade";
    Time::SetTimeScale(1.0);
    FrameLoop::Step(30, 1.0 / 60);
    // 30 frames are 0.5 s of a 1 s fade, so half the volume is left. The tolerance of 0.02 is a
    // little over one frame's step of 1/60.
    EXPECT_NEAR(Engine().Volume(ch), 0.5f, 0.02f);
    // One frame more than the 30 that remain, so rounding cannot leave the fade unfinished.
    FrameLoop::Step(31, 1.0 / 60);
    EXPECT_EQ(ClipOn(ch), "") << "the fade-out ends by stopping the channel";

    // A fade-in starts from the channel's current volume.
    const int in = Sound().FadeInSoundFx(67, true, 1.0f);
    EXPECT_EQ(in, 0) << "the fade-in may take the idle music channel";
    FrameLoop::Step(1, 1.0 / 60);
    // The channel already stands at 1, so the volume is 1 after one frame, not the 1/60 that a
    // fade from silence would give.
    EXPECT_FLOAT_EQ(Engine().Volume(in), 1.0f);
}

}  // namespace
