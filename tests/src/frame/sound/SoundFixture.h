#pragma once
// Fixture for the sound tests: the framework fixture plus the built table file (the Sound table)
// and clips made on request ("Sound/<name>", 10 s long; "Sound/missing" does not exist). Trace
// lines are captured from the start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/DataManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "frame/sound/SoundEngine.h"
#include "frame/sound/SoundLoader.h"
#include "frame/sound/SoundManager.h"
#include "src/frame/FrameFixture.h"

namespace soundtest {

class SoundTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        km::Paths::SetInstall(KM_INSTALLDATA_DIR);
        km::Preferences::Instance().Open(TempDir());
        frametest::PublishBuiltTables();
        Qel::Sound::SoundLoader::SetClipSource([](const std::string& path) -> km::AudioClipRef {
            auto& clips = Clips();
            auto it = clips.find(path);
            if (it != clips.end()) return it->second;
            if (path == "Sound/missing") return nullptr;
            return clips[path] = std::make_shared<km::AudioClip>(path.substr(6), 10.0f);
        });
        CaptureTrace();
    }
    void TearDown() override {
        Clips().clear();
        FrameTest::TearDown();
    }
    static std::map<std::string, km::AudioClipRef>& Clips() {
        static std::map<std::string, km::AudioClipRef> clips;
        return clips;
    }

    Qel::Sound::SoundManager& Sound() { return Qel::Sound::SoundManager::Instance(); }
    Qel::Sound::SoundEngine& Engine() { return *Qel::Sound::SoundEngine::Instance(); }
    // The clip playing on a channel; empty when it is idle.
    std::string ClipOn(int channel) {
        km::AudioSource* s = Engine().Source(channel);
        return s && s->IsPlaying() && s->GetClip() ? s->GetClip()->Name() : "";
    }
    // The trace's `sound` lines without their frame prefix ("sound SE_TITLE 1").
    std::vector<std::string> SoundLines() const {
        std::vector<std::string> out;
        for (const auto& l : TraceLines("sound"))
            out.push_back(l.substr(l.find(' ') + 1));
        return out;
    }
};

}  // namespace soundtest
