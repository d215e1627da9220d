// The small sound components: SoundController's table of named sources and its mute test, and
// the hooks that clip events and editor bindings call (AudioPlayer, AniamtionAudioEvent,
// AnimatSoundEvent), including a clip event on a template played by its clip player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/Core.h"
#include "frame/sound/AniamtionAudioEvent.h"
#include "frame/sound/AnimatSoundEvent.h"
#include "frame/sound/AudioPlayer.h"
#include "frame/sound/SoundController.h"
#include "src/frame/sound/SoundFixture.h"

namespace {

using km::AudioSource;
using km::ComponentRegistry;
using km::FrameLoop;
using km::GameObject;
using km::OpArg;

class SoundHooksTest : public soundtest::SoundTest {
protected:
    // The data core first: the sound manager takes the level-progress record when it is made.
    void SetUp() override {
        SoundTest::SetUp();
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    }
    // Mutes through the level-progress record, as the settings toggle does.
    void Mute(int16_t flags) {
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
        QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->MuteType(flags);
    }
    void TearDown() override {
        QelCore::Core::DCore = nullptr;
        SoundTest::TearDown();
    }
    // An object with a source of a 1-second clip named like the object.
    static AudioSource* Source(GameObject* parent, const char* name) {
        GameObject* obj = GameObject::Create(name);
        obj->GetTransform().SetParent(&parent->GetTransform(), false);
        AudioSource* s = obj->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(std::make_shared<km::AudioClip>(name, 1.0f));
        return s;
    }
};

TEST_F(SoundHooksTest, SoundControllerPlaysTheSourcesItTookByName) {
    GameObject* root = GameObject::Create("Sounds");
    AudioSource* shot = Source(root, "Shot");
    AudioSource* ring = Source(root, "Ring");
    Source(root, "Off")->GetGameObject()->SetActive(false);
    auto* controller = root->AddComponent<SoundController>();
    EXPECT_EQ(SoundController::instance(), controller);
    FrameLoop::Step(1, 1.0 / 60);
    ASSERT_EQ(controller->sounds().size(), 2u) << "an inactive source is not taken";
    EXPECT_EQ(controller->sounds().count("Off"), 0u);

    controller->Play("Shot");
    EXPECT_TRUE(shot->IsPlaying());
    FrameLoop::Step(30, 1.0 / 60);
    controller->Play("Shot");
    EXPECT_GT(shot->GetTime(), 0.4f) << "a playing source is left alone";

    controller->Play("Nope");
    EXPECT_EQ(CountLog("Cant get sound: Nope", km::LogLevel::Error), 1);

    // A delay is waited in real seconds before the sound starts.
    controller->Play("Ring", 0.25f);
    FrameLoop::Step(10, 1.0 / 60);
    EXPECT_EQ(ring->GetTime(), 0.0f);
    FrameLoop::Step(10, 1.0 / 60);
    EXPECT_GT(ring->GetTime(), 0.0f);

    controller->Stop("Shot");
    controller->Stop("Nope");
    EXPECT_FALSE(shot->IsPlaying());

    // With effects muted nothing plays, and an unknown name is not even reported.
    Mute(2);
    controller->Play("Shot");
    controller->Play("Nope");
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_EQ(CountLog("Cant get sound: Nope", km::LogLevel::Error), 1);

    // The controller outlives the scene it was placed in.
    km::SceneManager::LoadScene("Empty");
    EXPECT_EQ(SoundController::instance(), controller);
}

TEST_F(SoundHooksTest, SoundIsOnUnlessEffectsAreMuted) {
    QelCore::Core::DCore = nullptr;
    EXPECT_TRUE(SoundController::IsSoundOn()) << "no data core yet";
    struct Case {
        int16_t stored;
        bool on;
    };
    for (Case c :
         {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{7, true}, Case{-2, true}}) {
        Mute(c.stored);
        EXPECT_EQ(SoundController::IsSoundOn(), c.on) << c.stored;
    }
}

// Editor bindings and clip events reach the sound manager by operation name.
TEST_F(SoundHooksTest, HooksPlayThroughTheSoundManager) {
    GameObject* obj = GameObject::Create("Hooks");
    auto* player = obj->AddComponent<AudioPlayer>();
    auto* event = obj->AddComponent<AniamtionAudioEvent>();
    ASSERT_TRUE(ComponentRegistry::Invoke(*player, "PlaySoundfxOnce", OpArg::String("SE_READY")));
    ASSERT_TRUE(ComponentRegistry::Invoke(*player, "PlaySoundfxLoop", OpArg::String("SE_GAUGE")));
    ASSERT_TRUE(ComponentRegistry::Invoke(*player, "PlayBGM"));
    ASSERT_TRUE(ComponentRegistry::Invoke(*event, "PlaySound", OpArg::Int(67)));
    ASSERT_TRUE(ComponentRegistry::Invoke(*event, "PlaySound", OpArg::Int(5000)));  // not a sound
    FrameLoop::Step(1, 1.0 / 60);
    EXPECT_EQ(ClipOn(0), "BGM_LOBBY");
    EXPECT_EQ(ClipOn(1), "SE_READY");
    EXPECT_EQ(ClipOn(2), "SE_GAUGE");
    EXPECT_EQ(ClipOn(3), "SE_TITLE");
    EXPECT_EQ(ClipOn(4), "");
    EXPECT_FALSE(Engine().Source(1)->GetLoop());
    EXPECT_TRUE(Engine().Source(2)->GetLoop());

    Sound().StopAll();
    Mute(2);
    player->PlaySoundfxOnce("SE_READY");
    event->PlaySound(Qel::Sound::SoundEnum::SE_TITLE);
    FrameLoop::Step(1, 1.0 / 60);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(ClipOn(i), "") << "effects are muted";
}

// A template whose clip player plays a clip with an AnimSoundEvt event: the event plays the
// matching clip of the object's list through the sound manager, on the first idle channel.
TEST_F(SoundHooksTest, AClipEventOnATemplatePlaysItsSound) {
    const auto root = TempDir() / "resources";
    std::filesystem::create_directories(root / "Sound");
    std::filesystem::create_directories(root / "Anim");
    std::filesystem::create_directories(root / "Prefabs");
    std::ofstream(root / "Sound" / "SE_STAR.json") << R"({"type": "audio", "length": 0.8})";
    std::ofstream(root / "Sound" / "SE_COINGET.json") << R"({"type": "audio", "length": 0.5})";
    std::ofstream(root / "Anim" / "Cheer.json") << R"({"type": "clip", "length": 0.5, "events": [
                {"time": 0.1, "function": "AnimSoundEvt", "string": "SE_STAR"},
                {"time": 0.2, "function": "AnimSoundEvt", "string": "SE_MISSING"}]})";
    std::ofstream(root / "Prefabs" / "Cheer.json") << R"({"type": "template", "root": {"name": "Cheer",
        "components": [
          {"type": "Animation", "fields": {"clip": "Anim/Cheer", "playAutomatically": true}},
          {"type": "AnimatSoundEvent", "fields": {"soundClips": ["Sound/SE_COINGET", "Sound/SE_STAR"]}}]}})";
    km::Resources::SetRoot(root);

    for (int16_t mute : {int16_t{2}, int16_t{0}}) {
        SCOPED_TRACE(mute);
        Mute(mute);
        trace_.clear();
        GameObject* cheer = km::Instantiate("Prefabs/Cheer");
        ASSERT_NE(cheer, nullptr);
        ASSERT_NE(cheer->GetComponent<AnimatSoundEvent>(), nullptr);
        FrameLoop::Step(30, 1.0 / 60);
        if (mute == 2)
            EXPECT_TRUE(SoundLines().empty()) << "effects are muted";
        else
            EXPECT_EQ(SoundLines(), std::vector<std::string>{"sound SE_STAR 0"});
        GameObject::DestroyImmediate(cheer);
    }
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);
}

}  // namespace
