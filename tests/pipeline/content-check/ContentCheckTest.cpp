#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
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
        "resource-paths.json: /paths/1/path: missing template \"Prefabs/Gone\"",
        "resource-paths.json: /paths/2/path: \"Sounds/Beep\" is of kind \"audio\", not \"template\"",
        "resource-paths.json: /tablePaths/0: Arm row ID 3: missing template \"Prefabs/Lost\"",
        "tables/Level.csv: /ID 3/gameType: game type 5 is none of Common 0, CS 1, DungeonExpedition 2",
    };
    for (const char* line : expected)
        EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "\n" << r.output;
    // The documents without mistakes report nothing.
    EXPECT_EQ(r.output.find("Good.json"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Yard.json"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Pulse.json"), std::string::npos) << r.output;
    // A listed path that is there, and a row whose field is empty, report nothing.
    EXPECT_EQ(r.output.find("/paths/0"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("row ID 1"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("row ID 2"), std::string::npos) << r.output;
    // Level rows of game types 0 and 2 are fine.
    EXPECT_EQ(r.output.find("/ID 1/"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("/ID 2/"), std::string::npos) << r.output;
}

// A path list that cannot be followed is reported at the entry that is wrong.
TEST_F(ContentCheckTest, AMalformedPathListIsReportedAtItsEntry) {
    struct Case {
        const char* list;
        const char* expected;
    };
    const Case cases[] = {
        {R"([])", "resource-paths.json: /: the path list is not a JSON object"},
        {R"({"paths": {}})", "resource-paths.json: /paths: \"paths\" must be a list"},
        {R"({"paths": [{"path": "Prefabs/A"}]})",
         "resource-paths.json: /paths/0/kind: \"kind\" must be a non-empty text"},
        {R"({"paths": [{"path": "Prefabs/A", "kind": "prefab"}]})",
         "resource-paths.json: /paths/0/kind: unknown document kind \"prefab\""},
        {R"({"tablePaths": [{"pattern": "Prefabs/{Arm.name}", "table": "Arm", "field": "prefabName", "kind": "template"}]})",
         "resource-paths.json: /tablePaths/0/pattern: the pattern does not hold \"{Arm.prefabName}\""},
        {R"({"tablePaths": [{"pattern": "Sound/{Sound.name}", "table": "Sound", "field": "name", "kind": "audio"}]})",
         "resource-paths.json: /tablePaths/0/table: no table source \"tables/Sound.csv\""},
        {R"({"tablePaths": [{"pattern": "P/{Nope.name}", "table": "Nope", "field": "name", "kind": "template"}]})",
         "'Nope' is not a table"},
        {R"({"tablePaths": [{"pattern": "P/{Arm.prefab}", "table": "Arm", "field": "prefab", "kind": "template"}]})",
         "resource-paths.json: /tablePaths/0/field: \"prefab\" is not a field of Arm"},
        {R"({"tablePaths": [{"pattern": "P/{Arm.ghostShadow}", "table": "Arm", "field": "ghostShadow", "kind": "template"}]})",
         "resource-paths.json: /tablePaths/0/field: Arm.ghostShadow is not a text field"},
    };
    const std::filesystem::path dir = TempDir() / "content";
    std::filesystem::create_directories(dir / "resources");
    std::filesystem::create_directories(dir / "tables");
    std::filesystem::copy_file(
        std::string(KM_SOURCE_DIR) + "/tests/pipeline/content-check/fixture/layers.json",
        dir / "layers.json");
    std::ofstream(dir / "tables" / "Arm.csv") << "ID,prefabName,ghostShadow\narm,template,shadow\n1,A,0\n";
    std::ofstream(dir / "tables" / "Nope.csv") << "ID,name\nid,name\n1,A\n";
    for (const Case& c : cases) {
        std::ofstream(dir / "resource-paths.json", std::ios::trunc) << c.list;
        RunResult r =
            RunTool(KM_CONTENT_CHECK_EXE, "--quiet \"" + dir.string() + "\"", TempDir() / "out.txt");
        EXPECT_EQ(r.exitCode, 1) << c.list;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.list << "\n" << r.output;
    }
}

// A document the JSON library cannot hold is one problem naming its file, and the other
// documents are still checked.
TEST_F(ContentCheckTest, AHostileDocumentIsReportedNotACrash) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string texts[] = {
        R"({"type": "texture", "width": 1e400})",
        R"({"type": "template", "root": )" + deep + "}",
        "{\"type\": \"template\", \"root\": {\"name\": \"\xC3\x28\"}}",
        R"({"type": "sprite", "texture": 5})",
    };
    const std::filesystem::path dir = TempDir() / "content";
    std::filesystem::create_directories(dir / "resources");
    std::filesystem::copy_file(
        std::string(KM_SOURCE_DIR) + "/tests/pipeline/content-check/fixture/layers.json",
        dir / "layers.json");
    std::ofstream(dir / "resources" / "Good.json") << R"({"type": "audio", "length": 1})";
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        std::ofstream(dir / "resources" / "Bad.json", std::ios::trunc | std::ios::binary) << text;
        RunResult r = RunTool(KM_CONTENT_CHECK_EXE, "\"" + dir.string() + "\"", TempDir() / "out.txt");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(r.output.find("Bad.json: /"), 0u) << r.output;
        EXPECT_NE(r.output.find("2 document(s), 1 problem(s)"), std::string::npos) << r.output;
    }
}

TEST_F(ContentCheckTest, AFolderWithoutResourcesIsAUsageError) {
    RunResult r = RunTool(KM_CONTENT_CHECK_EXE, "\"" + TempDir().string() + "\"", TempDir() / "out.txt");
    EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace km::test
