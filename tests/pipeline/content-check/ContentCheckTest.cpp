#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/EngineTest.h"

namespace km::test {
namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunTool(const std::string& exe, const std::string& args, const std::filesystem::path& outFile) {
    const std::string cmd = "\"" + exe + "\" " + args + " > \"" + outFile.string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
}

class ContentCheckTest : public EngineTest {};

TEST_F(ContentCheckTest, TheProjectContentPasses) {
    RunResult r = RunTool(KM_CONTENT_CHECK_EXE, std::string("\"") + KM_SOURCE_DIR + "/content\"",
                          TempDir() / "out.txt");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(ContentCheckTest, TheFixtureReportsEachKindOfProblemWithFileAndJsonPath) {
    const std::string fixture = std::string(KM_SOURCE_DIR) + "/tests/pipeline/content-check/fixture";
    RunResult r = RunTool(KM_CONTENT_CHECK_FIXTURE_EXE, "--quiet \"" + fixture + "\"", TempDir() / "out.txt");
    EXPECT_EQ(r.exitCode, 1);
    const char* expected[] = {
        "Prefabs/Errors.json: /root/components/0/type: unknown component type \"Sprocket\"",
        "Prefabs/Errors.json: /root/components/1/fields/sped: unknown field \"sped\" of Gadget",
        "Prefabs/Errors.json: /root/components/1/fields/target: broken reference: no object at \"Nope\"",
        "Prefabs/Errors.json: /root/components/1/fields/peer: wrongly typed reference: Lamp at \"Light\"",
        "Prefabs/Errors.json: /root/components/1/fields/prefab: missing asset \"Prefabs/Missing\"",
        "Prefabs/Errors.json: /root/layer: layer \"Lava\" is not defined",
        "Prefabs/Errors.json: /root/tag: tag \"Boss\" is not defined",
        "Prefabs/Errors.json: /root/components/1/fields/onClick/op: binding operation \"Explode\"",
        "Prefabs/Errors.json: /root/components/1/fields/clip: clip event \"Flash\" of clip \"Blink\"",
        "Prefabs/Named.json: /root/name: root name \"Other\" differs from the file name \"Named\"",
        "Prefabs/Corrupt.json: /root/children: \"children\" must be a list",
        "Sounds/beep.json: /: resource path differs only in case from \"Sounds/Beep.json\"",
    };
    for (const char* line : expected)
        EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "\n" << r.output;
    // The documents without mistakes report nothing.
    EXPECT_EQ(r.output.find("Good.json"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Yard.json"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Pulse.json"), std::string::npos) << r.output;
}

TEST_F(ContentCheckTest, AFolderWithoutResourcesIsAUsageError) {
    RunResult r = RunTool(KM_CONTENT_CHECK_EXE, "\"" + TempDir().string() + "\"", TempDir() / "out.txt");
    EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace km::test
