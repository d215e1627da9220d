// A scene document's render settings: the sun and skybox it names become RenderSettings' when it
// loads; wrong entries are reported and the scene still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/res/ContentIssues.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

// Writes small JSON documents into a temporary resource folder, loads scenes from them by name and
// checks which sun and skybox RenderSettings then holds. SetUp writes a material and an audio
// asset, makes the folder the resource root and collects reported issues as "path: message"
// strings in issues_. The tests add their scene files, set the root again, load, and then read
// RenderSettings and issues_.
class SceneLightingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = TempDir() / "resources";
        Write("Materials/Sky", R"({"type": "material", "shader": "Skybox/Cubemap"})");
        Write("Sounds/Wind", R"({"type": "audio", "length": 1})");
        Resources::SetRoot(root_);
        ContentIssues::SetQuiet(true);
        ContentIssues::SetCollector(
            [this](const ContentIssue& i) { issues_.push_back(i.jsonPath + ": " + i.message); });
    }
    void TearDown() override {
        // The collector holds a pointer to this fixture, so it is taken out before issues_ is
        // destroyed; a later report would otherwise write into a dead vector.
        ContentIssues::SetCollector(nullptr);
        EngineTest::TearDown();
    }
    void Write(const std::string& path, const std::string& json) {
        const std::filesystem::path file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // written out when Write returns.
        std::ofstream(file) << json;
    }
    // A scene with a lit "Sun", an unlit "Post" and the given render settings.
    void Scene(const std::string& name, const std::string& settings) {
        // The settings are spliced in as raw JSON, so a case can also pass something other than an
        // object, as the last wrong case does with an array.
        Write("Scenes/" + name, R"({"type": "scene", "renderSettings": )" + settings + R"(, "roots": [
            {"name": "Sun", "components": [{"type": "Light"}]}, {"name": "Post"}]})");
    }

    std::filesystem::path root_;
    std::vector<std::string> issues_;
};

TEST_F(SceneLightingTest, TheNamedSunAndSkyboxBecomeTheRenderSettings) {
    Scene("Lit", R"({"sun": {"ref": "Sun"}, "skybox": "Materials/Sky"})");
    Write("Scenes/Plain", R"({"type": "scene", "roots": [{"name": "Other"}]})");
    Resources::SetRoot(root_);
    ASSERT_TRUE(SceneManager::LoadScene("Lit"));
    Light* sun = RenderSettings::GetSun();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetGameObject(), GameObject::Find("Sun"));
    ASSERT_NE(RenderSettings::GetSkybox(), nullptr);
    EXPECT_EQ(RenderSettings::GetSkybox()->GetShaderName(), "Skybox/Cubemap");
    EXPECT_TRUE(issues_.empty());

    const MaterialRef sky = RenderSettings::GetSkybox();
    ASSERT_TRUE(SceneManager::LoadScene("Plain"));
    EXPECT_EQ(RenderSettings::GetSkybox(), sky) << "a scene that names none leaves them";
}

TEST_F(SceneLightingTest, AWrongEntryIsReportedAndLeftOut) {
    struct Case {
        const char* settings;
        const char* issue;
    };
    const Case cases[] = {
        {R"({"sun": {"ref": "Moon"}})", "/renderSettings/sun: broken reference: no object at \"Moon\""},
        {R"({"sun": {"ref": "Post"}})", "/renderSettings/sun: the object at \"Post\" has no Light"},
        {R"({"sun": "Sun"})", "/renderSettings/sun: the sun must be a reference"},
        {R"({"skybox": "Sounds/Wind"})", "/renderSettings/skybox: asset \"Sounds/Wind\" is a audio"},
        {R"([])", "/renderSettings: the render settings must be an object"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Scene("Wrong" + std::to_string(i), cases[i].settings);
    Resources::SetRoot(root_);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        issues_.clear();
        const std::string name = "Wrong" + std::to_string(n++);
        ASSERT_TRUE(SceneManager::LoadScene(name)) << "the scene still loads";
        EXPECT_NE(GameObject::Find("Post"), nullptr);
        // Holds for {"sun": "Sun"} too: an object Sun with a Light exists, but a plain string is
        // not taken as a reference.
        EXPECT_EQ(RenderSettings::GetSun(), nullptr);
        EXPECT_EQ(RenderSettings::GetSkybox(), nullptr);
        ASSERT_EQ(issues_.size(), 1u);
        // rfind from position 0 can match only at the start, so the expected text is a prefix and
        // the message may go on after it.
        EXPECT_EQ(issues_[0].rfind(c.issue, 0), 0u) << issues_[0];
    }
}

}  // namespace
}  // namespace km::test
