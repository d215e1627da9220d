// The effect report over a fixture effect folder and fixture templates: names from the folder
// tree, counts of systems, materials and textures, the sampled frame times and particles, and
// the printed report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/platform/SettingsFile.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "tools/EffectReport/TestPracticeSystemTool.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// Keeps two separate trees: the data folder, from which the tool lists effect names, and the
// resource root, from which it loads the templates. An effect can therefore be listed without
// having a template.
class EffectReportTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        res_ = TempDir() / "res";
        // The size gives the expected memory figure: 256 * 128 pixels at 4 bytes are 131072 bytes,
        // or 128kb.
        Write(res_ / "FxTex.json", R"({"type": "texture", "width": 256, "height": 128})");
        Write(res_ / "Materials/FxMat.json",
              R"({"type": "material", "shader": "Fx", "textures": {"_MainTex": "FxTex"}})");
        // Used by the inactive renderer alone, so it would raise the material count to 2 if that
        // renderer were counted.
        Write(res_ / "Materials/Other.json", R"({"type": "material", "shader": "Fx"})");
        // Two renderers share FxMat; the inactive child's system counts, its renderer does not.
        Write(res_ / "Prefabs/Effect/Spark.json", R"({"type": "template", "root": {"name": "Spark",
            "components": [
              {"type": "ParticleSystem", "fields": {"main": {"startLifetime": 1}, "emission": {"rateOverTime": 10}}},
              {"type": "MeshRenderer", "fields": {"materials": ["Materials/FxMat"]}}],
            "children": [
              {"name": "b", "components": [{"type": "MeshRenderer", "fields": {"materials": ["Materials/FxMat"]}}]},
              {"name": "off", "active": false, "components": [{"type": "ParticleSystem"},
                {"type": "MeshRenderer", "fields": {"materials": ["Materials/Other"]}}]}]}})");
        Resources::SetRoot(res_);
        data_ = TempDir() / "data";
        // Points the tool at the fixture's folder. It is set here so that it is known before a
        // test creates the tool.
        SettingsFile::Set("tools.dataFolder", data_.string());
    }
    static void Write(const fs::path& file, const std::string& text) {
        // The folders are made first, because opening an output stream does not create them.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The content is a mere filler: these files matter for their names and places in the tree.
    void Effects(const std::vector<std::string>& files) {
        for (const std::string& f : files)
            Write(data_ / "Resources/Prefabs/Effect" / f, "x");
    }
    static TestPracticeSystemTool* Tool(const std::string& object = "PracticeSystemTool") {
        return GameObject::Create(object)->AddComponent<TestPracticeSystemTool>();
    }
    // Find returns one object at a time, so each hit is renamed to let the next call reach
    // another. Without the rename the loop would not end. The counted objects keep their changed
    // names.
    static int Count(const std::string& name) {
        int n = 0;
        while (GameObject* go = GameObject::Find(name)) {
            ++n;
            go->SetName(name + "-counted");
        }
        return n;
    }
    fs::path res_, data_;
};

TEST_F(EffectReportTest, AnEffectIsCountedSampledAndReported) {
    // Expected names are "Spark" and "Missing": the .meta file is left out, the subfolder is
    // searched but not part of the name, and the name ends at the first dot.
    Effects({"Spark.prefab", "Spark.prefab.meta", "sub/Missing.x.prefab"});
    TestPracticeSystemTool* tool = Tool();
    // At 60 frames a second this is about 2.08 s.
    FrameLoop::Step(125);  // past 2 s
    EXPECT_EQ(tool->mEffectNames, (std::vector<std::string>{"Spark", "Missing"}));
    // The number of frames a load takes is not fixed, so this steps until the copies appear, with
    // 30 frames as the limit.
    for (int i = 0; i < 30 && (tool->mReports.empty() || tool->mReports[0].mFxList.empty()); ++i)
        FrameLoop::Step(1);
    ASSERT_EQ(tool->mReports.size(), 1u);
    // The effect is sampled as ten copies at once, yet the counts further down are those of a
    // single one.
    EXPECT_EQ(tool->mReports[0].mFxList.size(), 10u);
    FrameLoop::Step(3);
    // Ten longer frames while sampling.
    FrameLoop::Step(10, 0.1);
    // Sampling lasts five seconds. So far 3 / 60 + 10 * 0.1 + 225 / 60 = 4.8 s have passed, so the
    // report must not be printed yet. The loop below steps over the rest.
    FrameLoop::Step(225);
    EXPECT_EQ(CountLog("Start print report"), 0);
    for (int i = 0; i < 30 && CountLog("Start print report") == 0; ++i)
        FrameLoop::Step(1);
    ASSERT_EQ(CountLog("Start print report = 2", LogLevel::Info), 1);

    const EffectReport& spark = tool->mReports[0];
    EXPECT_TRUE(spark.analyzeDone);
    // When an effect is done its copies are released, both from the list and from the scene.
    EXPECT_TRUE(spark.mFxList.empty());
    EXPECT_EQ(Count("Spark(Clone)"), 0);
    EXPECT_EQ(spark.totalPsCount, 2);
    // Both active renderers use FxMat, which is counted once.
    EXPECT_EQ(spark.materialCount, 1);
    EXPECT_EQ(spark.activeRenderCount, 1);
    EXPECT_EQ(spark.texMemCount, 1);
    EXPECT_EQ(spark.texMemBytes, "128kb");
    EXPECT_GE(spark.maxParticleCount, 10);  // 10 a second, living 1 s
    EXPECT_LE(spark.maxParticleCount, 11);
    // Times are in hundredths of a second: a frame of 1/60 s is 1.67 and one of 0.1 s is 10. The
    // average below comes to about 3.06.
    EXPECT_NEAR(spark.minRenderTime, 100.0f / 60, 1e-3);
    EXPECT_NEAR(spark.maxRenderTime, 10.0f, 1e-3);
    // The 60 longest: ten of 100 ms and fifty of 16.7 ms, in hundredths of a second.
    EXPECT_NEAR(spark.topFramesAvgRenderTime, (10 * 100.0f + 50 * 1000.0f / 60) / 60 / 10, 1e-2);
    EXPECT_EQ(spark.fpsNum, 10) << "the lowest frame rate seen: 5 frames in half a second";

    // Without a template there is nothing to sample, but the effect still gets a report: the frame
    // rate stays at 60, the counts are 0 and the memory text is empty, not "0kb".
    const EffectReport& missing = tool->mReports[1];
    EXPECT_EQ(missing.effectName, "Missing");
    EXPECT_EQ(missing.fpsNum, 60);
    EXPECT_GE(missing.loadTime, 0.0f);
    EXPECT_EQ(missing.totalPsCount, 0);
    EXPECT_EQ(missing.texMemBytes, "");
    const std::string line = missing.ToString();
    // The load time varies from run to run, so the line is checked from both ends around it.
    EXPECT_TRUE(line.starts_with("effectName:Missing fpsNum:60 loadTime:")) << line;
    EXPECT_TRUE(line.ends_with(" maxParticleCount:0 texMemBytes: texMemCount:0\n")) << line;
    EXPECT_EQ(CountLog("effectName:Spark fpsNum:10 "), 1);
}

TEST_F(EffectReportTest, FiveSecondsOfEvenFramesGiveEqualExtremes) {
    Effects({"Spark.prefab"});
    TestPracticeSystemTool* tool = Tool();
    // Eight seconds cover the two before the start, the load and the five of sampling.
    FrameLoop::Step(60 * 8);
    ASSERT_EQ(tool->mReports.size(), 1u);
    // With even frames of 1/60 s the shortest, the longest and the average are all 1.667. The
    // tolerance of 0.005 allows for the rounded 1.67.
    EXPECT_NEAR(tool->mReports[0].minRenderTime, 1.67f, 5e-3);
    EXPECT_NEAR(tool->mReports[0].maxRenderTime, 1.67f, 5e-3);
    EXPECT_NEAR(tool->mReports[0].topFramesAvgRenderTime, 1.67f, 5e-3);
    EXPECT_EQ(tool->mReports[0].fpsNum, 60);
}

TEST_F(EffectReportTest, WithoutAFolderTheEmptyReportPrintsTheFrameAfterTheStart) {
    Tool();
    FrameLoop::Step(120);  // 2 s: the test begins in the last of these frames, or the next
    FrameLoop::Step(2);
    EXPECT_EQ(CountLog("Start print report = 0", LogLevel::Info), 1);
}

// A tool on an object of another name does not do the work itself: an object named
// "PracticeSystemTool" with its own tool appears, and that one lists the effects.
TEST_F(EffectReportTest, AToolElsewhereMakesASecondToolThatListsTwice) {
    Effects({"Gone.prefab"});
    TestPracticeSystemTool* first = Tool("Elsewhere");
    FrameLoop::Step(125);
    GameObject* made = GameObject::Find("PracticeSystemTool");
    ASSERT_NE(made, nullptr);
    TestPracticeSystemTool* second = made->GetComponent<TestPracticeSystemTool>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->mEffectNames.empty());
    EXPECT_EQ(second->mEffectNames, (std::vector<std::string>{"Gone"}));
    // Past four seconds the folder is listed a second time. The names are added to the list, not
    // replaced, so "Gone" stands there twice.
    FrameLoop::Step(125);
    EXPECT_EQ(second->mEffectNames, (std::vector<std::string>{"Gone", "Gone"}));
    EXPECT_EQ(CountLog("Start print report = 1"), 1);
    // The second listing analyses both names; the reports add up.
    EXPECT_EQ(CountLog("Start print report = 3"), 1);
}

}  // namespace
}  // namespace km::test
