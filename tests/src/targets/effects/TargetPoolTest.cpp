// The effect and sound pools of a target: empty pools, keyed sounds and their fall-backs, hit
// effects by score zone, a missing effect, and the clean-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "src/targets/TargetsFixture.h"
#include "targets/effects/TargetAudioPool.h"
#include "targets/effects/TargetFx.h"

namespace targettest {
namespace {

// Checks the pools that hold a target's sounds and effects per event, filled from comma-separated
// text and read back by status and an optional index. SetUp writes two sounds and three effect
// templates under a temporary root, so other names cannot be found. Each test makes its own pools
// and calls load before expecting a result; clearAll takes a pool back to giving null. NameOf
// turns a missing sound into the word null, so misses and hits compare the same way.
class TargetPoolTest : public TargetsTest {
protected:
    void SetUp() override {
        TargetsTest::SetUp();
        // Must be set before the Write calls, which build their paths from it.
        root_ = TempDir() / "resources";
        for (const char* s : {"SE_RING", "SE_HEAD"})
            Write("Sound/" + std::string(s), R"({"type": "audio", "length": 0.5})");
        for (const char* e : {"spark_red", "spark_blue", "smoke"})
            Write("Prefabs/Effect/effects/" + std::string(e),
                  R"({"type": "template", "root": {"name": ")" + std::string(e) + R"("}})");
        km::Resources::SetRoot(root_);
    }
    // The path is relative to the root and has no extension, the form in which resources are
    // named; the extension is added here.
    void Write(const std::string& path, const std::string& json) {
        const std::filesystem::path file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    static std::string NameOf(const TargetAudioPool::Ref& clip) {
        return clip ? clip->Clip()->Name() : "null";
    }

    std::filesystem::path root_;
};

TEST_F(TargetPoolTest, AnEventNeverLoadedGivesNothing) {
    TargetAudioPool audio;
    TargetFx fx;
    EXPECT_EQ(audio.getTargetEffect(TargetEffStatus::Death), nullptr);
    EXPECT_EQ(audio.getTargetEffect(TargetEffStatus::Hit, 3), nullptr);
    EXPECT_EQ(fx.getTargetEffect(TargetEffStatus::Hit), nullptr);
    EXPECT_EQ(fx.getFxList(TargetEffStatus::Hit), nullptr);
    EXPECT_EQ(fx.getFxList(TargetEffStatus::Hit, 7), nullptr);
    // Text that names nothing must not create a list, so the lookups below still give null and not
    // an empty list.
    for (const char* empty : {"", "none"}) {
        audio.load(nullptr, TargetEffStatus::Hit, empty);
        fx.load(nullptr, TargetEffStatus::Death, empty);
    }
    EXPECT_EQ(audio.getTargetEffect(TargetEffStatus::Hit), nullptr);
    EXPECT_EQ(fx.getTargetEffect(TargetEffStatus::Death), nullptr);
}

TEST_F(TargetPoolTest, AKeyedSoundFallsBackToKeyZeroThenToAnUnkeyedOne) {
    struct Case {
        const char* text;
        int index;
        const char* expect;
    };
    // A number after @ is the sound's key. With keys 2 and 4 only, index 5 finds neither its key
    // nor an unkeyed sound and gives null. No row has more than one unkeyed sound, which keeps the
    // random pick predictable.
    const Case cases[] = {
        {"SE_HEAD@3,SE_RING", 3, "SE_HEAD"},
        {"SE_HEAD@3,SE_RING", 5, "SE_RING"},
        {"SE_HEAD@0,SE_RING@4", 5, "SE_HEAD"},  // key 0 is unkeyed: a random one of one
        {"SE_HEAD@2,SE_RING@4", 5, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.index));
        TargetAudioPool audio;
        audio.load(nullptr, TargetEffStatus::HitBase, c.text);
        EXPECT_EQ(NameOf(audio.getTargetEffect(TargetEffStatus::HitBase, c.index)), c.expect);
    }
    // Without an index only the unkeyed list comes back, so SE_HEAD@3 is not counted in it.
    TargetAudioPool audio;
    audio.load(nullptr, TargetEffStatus::HitBase, "SE_HEAD@3,SE_RING");
    ASSERT_NE(audio.getTargetEffect(TargetEffStatus::HitBase), nullptr);
    EXPECT_EQ(audio.getTargetEffect(TargetEffStatus::HitBase)->size(), 1u) << "one unkeyed";
    audio.clearAll();
    // Index 3 found SE_HEAD in the first row above, so null here shows that clearing drops keyed
    // sounds too.
    EXPECT_EQ(NameOf(audio.getTargetEffect(TargetEffStatus::HitBase, 3)), "null");
}

TEST_F(TargetPoolTest, HitEffectsAreMadeOncePerNameAndSharedByZones) {
    TargetFx fx;
    // Zones and names pair up by position: 1 spark_red, 2 spark_blue, x spark_red, 4 smoke. Four
    // pairs with one name repeated make three instances.
    fx.load(nullptr, TargetEffStatus::Hit, "1,2,x,4&spark_red,spark_blue,spark_red,smoke");
    ASSERT_NE(fx.getFxList(TargetEffStatus::Hit), nullptr);
    ASSERT_EQ(fx.getFxList(TargetEffStatus::Hit)->size(), 3u);
    for (const auto& h : *fx.getFxList(TargetEffStatus::Hit)) {
        ASSERT_NE(h.Get(), nullptr);
        EXPECT_FALSE(h->IsActiveSelf()) << "made hidden";
    }
    km::GameObject* red = fx.getFxList(TargetEffStatus::Hit, 1);
    ASSERT_NE(red, nullptr);
    // rfind from position 0 tests for a prefix, so an ending added to the instance's name does no
    // harm.
    EXPECT_EQ(red->GetName().rfind("spark_red", 0), 0u);
    EXPECT_EQ(fx.getFxList(TargetEffStatus::Hit, 0), red) << "the index that is not a number is 0";
    EXPECT_EQ(fx.getFxList(TargetEffStatus::Hit, 9), red) << "an unknown zone takes zone 0";
    EXPECT_NE(fx.getFxList(TargetEffStatus::Hit, 2), red);
    // The fall-back to zone 0 stays within one status: effects loaded for Hit are not found under
    // Death.
    EXPECT_EQ(fx.getFxList(TargetEffStatus::Death, 1), nullptr);
    fx.clearAll();
    EXPECT_EQ(fx.getFxList(TargetEffStatus::Hit), nullptr);
    EXPECT_EQ(fx.getTargetEffect(TargetEffStatus::Hit), nullptr);
}

TEST_F(TargetPoolTest, AMissingEffectLeavesAnEmptySlotAndOneLogLine) {
    TargetFx fx;
    fx.load(nullptr, TargetEffStatus::Death, "smoke,nothere");
    ASSERT_NE(fx.getTargetEffect(TargetEffStatus::Death), nullptr);
    ASSERT_EQ(fx.getTargetEffect(TargetEffStatus::Death)->size(), 2u);
    // The effect list keeps a null in the missing one's place, so positions still match the text,
    // while the instance list below skips it.
    EXPECT_NE((*fx.getTargetEffect(TargetEffStatus::Death))[0], nullptr);
    EXPECT_EQ((*fx.getTargetEffect(TargetEffStatus::Death))[1], nullptr);
    EXPECT_EQ(CountLog("fullpath : Prefabs/Effect/effects/nothere"), 1);
    // The bare prefix would also match a line about smoke, so a count of 1 shows that only the
    // missing effect was logged.
    EXPECT_EQ(CountLog("fullpath : "), 1);
    ASSERT_NE(fx.getFxList(TargetEffStatus::Death), nullptr);
    EXPECT_EQ(fx.getFxList(TargetEffStatus::Death)->size(), 1u) << "one instance, of the effect that exists";
}

}  // namespace
}  // namespace targettest
