/*
 * Runs the content checker as a child process over content folders and compares its exit code and
 * printed text: 0 for sound content, 1 when problems are found, 2 for a folder it cannot use.
 * Every run goes through RunTool, which captures the output in a file. The table tests start from
 * a sound set of CSV texts, edit it, and let Check write a fresh content folder before the run.
 * The dungeon fixture passes its own tables through the level fixture's Check, so both share one
 * way of building that folder.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/EngineTest.h"

namespace km::test {
namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Blocks until the tool has ended, then reads the whole capture file back. The executable and the
// capture path are quoted here, but args goes to the shell as it is, so callers must quote the
// paths inside it. The redirection truncates outFile, so a reused name holds just the latest run.
RunResult RunTool(const std::string& exe, const std::string& args, const std::filesystem::path& outFile) {
    const std::string cmd = "\"" + exe + "\" " + args + " > \"" + outFile.string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    RunResult r;
    // Separates the exit code from the wait status; an abnormal end becomes -1, which matches none
    // of the codes expected by the tests.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outFile);
    std::stringstream ss;
    // Standard error is in this text too, because of the 2>&1 above. An empty capture file sets
    // the stream's fail bit but still gives an empty string.
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
}

class ContentCheckTest : public EngineTest {};

TEST_F(ContentCheckTest, TheProjectContentPasses) {
    RunResult r = RunTool(KM_CONTENT_CHECK_EXE, std::string("\"") + KM_SOURCE_DIR + "/content\"",
                          TempDir() / "out.txt");
    // The captured text is attached to the failure, so a broken content file can be found from the
    // test log without running the tool by hand.
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(ContentCheckTest, TheFixtureReportsEachKindOfProblemWithFileAndJsonPath) {
    const std::string fixture = std::string(KM_SOURCE_DIR) + "/tests/pipeline/content-check/fixture";
    RunResult r = RunTool(KM_CONTENT_CHECK_FIXTURE_EXE, "--quiet \"" + fixture + "\"", TempDir() / "out.txt");
    // The exit code says that problems exist, not how many: this fixture has to produce all the
    // lines below and still ends with 1.
    EXPECT_EQ(r.exitCode, 1);
    // These are fragments searched for anywhere in the output, so neither the order of the reports
    // nor any text following a fragment is fixed. The part before the message is the file followed
    // by a JSON path, or by a row and field for a table.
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
    // The loop uses EXPECT, so one run lists all the fragments that were not found instead of
    // stopping at the first.
    for (const char* line : expected)
        EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "\n" << r.output;
    // The documents without mistakes report nothing.
    EXPECT_EQ(r.output.find("Good.json"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Yard.json"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Pulse.json"), std::string::npos) << r.output;
    // A listed path that is there, and a row whose field is empty, report nothing.
    EXPECT_EQ(r.output.find("/paths/0"), std::string::npos) << r.output;
    // Row 3 of the same table is expected among the problems above, so the table is known to be
    // examined and silence about rows 1 and 2 means something.
    EXPECT_EQ(r.output.find("row ID 1"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("row ID 2"), std::string::npos) << r.output;
    // Level rows of game types 0 and 2 are fine.
    EXPECT_EQ(r.output.find("/ID 1/"), std::string::npos) << r.output;
    // The closing slash keeps this from matching a longer ID such as 21.
    EXPECT_EQ(r.output.find("/ID 2/"), std::string::npos) << r.output;
}

// A path list that cannot be followed is reported at the entry that is wrong.
TEST_F(ContentCheckTest, AMalformedPathListIsReportedAtItsEntry) {
    // The list member is the full text of resource-paths.json, and expected is a fragment of the
    // report it must cause.
    struct Case {
        const char* list;
        const char* expected;
    };
    // The cases go from the outer shape of the document inwards: the root, the list, the members
    // of an entry, then the table and field that an entry names. In the first pattern case the
    // placeholder says Arm.name while the field is prefabName, so the two disagree even though the
    // table and the field exist.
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
    // The folder stays empty but has to exist: the last test expects exit code 2 for a directory
    // without it, and these cases expect 1.
    std::filesystem::create_directories(dir / "resources");
    std::filesystem::create_directories(dir / "tables");
    std::filesystem::copy_file(
        std::string(KM_SOURCE_DIR) + "/tests/pipeline/content-check/fixture/layers.json",
        dir / "layers.json");
    // The first line names the columns, the second labels them, and data starts on the third.
    // Having both prefabName and ghostShadow here lets one case fail on an unknown field and
    // another on a field that is not text.
    std::ofstream(dir / "tables" / "Arm.csv") << "ID,prefabName,ghostShadow\narm,template,shadow\n1,A,0\n";
    // The file exists so that the Nope case gets past the check for a table source and fails on
    // the table name itself. Sound.csv is left unwritten for the case that expects no source.
    std::ofstream(dir / "tables" / "Nope.csv") << "ID,name\nid,name\n1,A\n";
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool starts. Keeping it in a named variable could let the tool read
        // an incomplete list.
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
    // Arrays nested 100000 deep: balanced and valid as JSON syntax, but enough to exhaust the
    // stack of a parser or destructor that recurses without a limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The first number, 1e400, is beyond the range of a double, which ends near 1.8e308. In the
    // third text the byte C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte.
    // The last text is well-formed JSON whose texture member is a number.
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
    // The sound neighbour shows that checking goes on past the bad document; it is the second of
    // the two documents in the expected summary.
    std::ofstream(dir / "resources" / "Good.json") << R"({"type": "audio", "length": 1})";
    for (const std::string& text : texts) {
        // Cutting the trace to 60 characters keeps the 200000 brackets of the nested text out of a
        // failure message.
        SCOPED_TRACE(text.substr(0, 60));
        // Binary mode writes the bytes unchanged, and truncation removes the previous text, which
        // may be far longer.
        std::ofstream(dir / "resources" / "Bad.json", std::ios::trunc | std::ios::binary) << text;
        RunResult r = RunTool(KM_CONTENT_CHECK_EXE, "\"" + dir.string() + "\"", TempDir() / "out.txt");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // The report must be at position 0, so nothing, not even a message on standard error, may
        // be printed ahead of it.
        EXPECT_EQ(r.output.find("Bad.json: /"), 0u) << r.output;
        EXPECT_NE(r.output.find("2 document(s), 1 problem(s)"), std::string::npos) << r.output;
    }
}

// The level tables of a small content folder: a sound set passes, and each broken row is
// reported naming its table and row.
class LevelTablesTest : public ContentCheckTest {
protected:
    // A default-constructed Tables is the sound set, and a test changes its own copy. The rows
    // refer to each other by ID: ChallengeData row 2 leads to Level row 2 and FieldData row 2,
    // which names group 2 and shape 1, and group 2 holds targets 201 and 202. An edit to one table
    // can therefore surface as a problem in another.
    struct Tables {
        std::string challenge =
            "ID,ConstraintType,ConstraintValue,Condition\nlevel,rule,value,scores\n"
            "1,2,5,20|35|50\n2,2,6,20|35|45|70\n";
        // A bar separates rounds, counted from 0 in reports, and an ampersand joins targets of one
        // round. Thus 101&102 is one round of two targets, while 201|202 is two rounds of one.
        std::string level =
            "ID,roundTargetIds,openRigiBody\nlevel,rounds,bodies opened\n1,101&102,101&102;103\n2,201|202,\n";
        std::string field =
            "ID,RoundFactorGroupID,FieldShapeID,Mark\nfield,group,shape,mark\n1,1,1,\n2,2,1,30|50\n";
        std::string shape = "ID,ResourceName,LoadMethod\nshape,scene,method\n1,Bake_Military,1\n";
        // Target 103 is left out on purpose. It is the successor of 102, and a successor that also
        // has a row here is reported as a problem.
        std::string group = "ID,GroupID,TargetID\nentry,group,target\n1,1,101\n2,1,102\n3,2,201\n4,2,202\n";
        // Rows 30 and 50 are the distance signs that the Mark value 30|50 of FieldData row 2
        // refers to. The rows with negative IDs repeat them with x mirrored.
        std::string target =
            "ID,ResourceName,CtrlAniSpeed,DieRule,ReID,TargetPos,TargetRot\n"
            "target,template,speed,rule,successor,position,rotation\n"
            "101,ring,1,0,0,0|0|40,0|0|0\n102,ring,1,1,103,0|0|40,0|0|0\n103,ring,1,0,0,0|0|40,0|0|0\n"
            "201,ring,1,0,0,0|0|40,0|0|0\n202,ring,1,0,0,0|0|40,0|0|0\n"
            "30,sign,1,0,0,5|0|30,0|0|0\n-30,sign,1,0,0,-5|0|30,0|0|0\n"
            "50,sign,1,0,0,5|0|50,0|0|0\n-50,sign,1,0,0,-5|0|50,0|0|0\n";
    };
    // Builds the content folder from nothing, then runs the tool on it. The old folder is removed
    // first, so a table written for an earlier case cannot affect this one.
    RunResult Check(const Tables& t) {
        const std::filesystem::path dir = TempDir() / "content";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "resources");
        std::filesystem::create_directories(dir / "tables");
        std::filesystem::copy_file(
            std::string(KM_SOURCE_DIR) + "/tests/pipeline/content-check/fixture/layers.json",
            dir / "layers.json");
        // The pairs point into t rather than copying its texts, which is fine because t outlives
        // this call, even when the caller passes a temporary.
        const std::pair<const char*, const std::string*> files[] = {
            {"ChallengeData", &t.challenge}, {"Level", &t.level},       {"FieldData", &t.field},
            {"FieldShapeData", &t.shape},    {"TargetGroup", &t.group}, {"TargetData", &t.target},
        };
        for (const auto& [name, text] : files)
            std::ofstream(dir / "tables" / (std::string(name) + ".csv")) << *text;
        // Written after the fixed six, so an extra table with one of their names would replace
        // that file.
        for (const auto& [name, text] : extra_)
            std::ofstream(dir / "tables" / (name + ".csv")) << text;
        return RunTool(KM_CONTENT_CHECK_EXE, "--quiet \"" + dir.string() + "\"", TempDir() / "out.txt");
    }
    // Changes the first match only, so from must be long enough to pick the intended row:
    // ",101&102;103" hits openRigiBody in Level row 1 and not the rounds before it. A text that is
    // not found fails the test, since the case would otherwise run on unbroken tables. That
    // assertion leaves just this helper; the caller carries on.
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // More tables written beside those above: (name, text).
    std::vector<std::pair<std::string, std::string>> extra_;
};

TEST_F(LevelTablesTest, SoundLevelTablesPass) {
    RunResult r = Check(Tables{});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(LevelTablesTest, EachBrokenRowIsReportedWithItsTableAndRow) {
    struct Case {
        const char* name;
        // A pointer to member, so that a case can name the table it breaks before any Tables
        // object exists.
        std::string Tables::*table;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Each case makes one edit to the sound set. For the cycle, row 103 gets ReID 102 while 102
    // already names 103, so the chain returns to its start. When a referenced row is deleted, the
    // report names the row that needed it: removing FieldData row 2 is reported at ChallengeData
    // row 2.
    const Case cases[] = {
        {"a successor cycle", &Tables::target, "103,ring,1,0,0", "103,ring,1,2,102",
         "tables/TargetData.csv: /ID 102/ReID: the successor chain 102 -> 103 comes back to 102"},
        {"a two-entry Condition", &Tables::challenge, "1,2,5,20|35|50", "1,2,5,20|35",
         "tables/ChallengeData.csv: /ID 1/Condition: the thresholds \"20|35\" are not three or more"},
        {"equal thresholds", &Tables::challenge, "20|35|45|70", "20|35|35|70",
         "tables/ChallengeData.csv: /ID 2/Condition:"},
        {"a group row without TargetData", &Tables::group, "4,2,202", "4,2,209",
         "tables/TargetGroup.csv: /ID 4/TargetID: target 209 has no TargetData row"},
        {"a Mark piece that is not an integer", &Tables::field, "30|50", "30|3x",
         "tables/FieldData.csv: /ID 2/Mark: distance \"3x\" is not an integer"},
        {"a missing distance sign", &Tables::field, "30|50", "30|70",
         "tables/FieldData.csv: /ID 2/Mark: distance sign 70 has no TargetData row"},
        {"a level without its field", &Tables::field, "2,2,1,30|50\n", "",
         "tables/ChallengeData.csv: /ID 2: level 2 has no FieldData row"},
        {"a field without its shape", &Tables::shape, "1,Bake_Military,1\n", "",
         "tables/ChallengeData.csv: /ID 1: field shape 1 of level 1 has no FieldShapeData row"},
        {"a group without rows", &Tables::field, "1,1,1,", "1,7,1,",
         "tables/FieldData.csv: /ID 1/RoundFactorGroupID: group 7 needs a Level row"},
        {"a round target outside its group", &Tables::level, "201|202", "201|101",
         "tables/Level.csv: /ID 2/roundTargetIds: target 101 of round 1 is not in TargetGroup group 2"},
        {"an unknown DieRule", &Tables::target, "201,ring,1,0", "201,ring,1,3",
         "tables/TargetData.csv: /ID 201/DieRule: DieRule 3 is none of 0, 1, 2, 4"},
        {"a successor that is also a group row", &Tables::target, "102,ring,1,1,103", "102,ring,1,1,101",
         "tables/TargetData.csv: /ID 102/ReID: successor 101 is also a TargetGroup row"},
        {"a two-value position", &Tables::target, "201,ring,1,0,0,0|0|40", "201,ring,1,0,0,0|40",
         "tables/TargetData.csv: /ID 201/TargetPos: needs three values"},
        {"a control clip speed of 0", &Tables::target, "202,ring,1", "202,ring,0",
         "tables/TargetData.csv: /ID 202/CtrlAniSpeed:"},
        {"a release entry without its released rows", &Tables::level, ",101&102;103", ",101",
         "tables/Level.csv: /ID 1/openRigiBody: \"101\" is not <row>&<row>;<row>..."},
        {"a released row that is not a number", &Tables::level, ",101&102;103", ",101&102;1x",
         "tables/Level.csv: /ID 1/openRigiBody: \"1x\" in \"101&102;1x\" is not a whole number"},
        {"a released row without TargetData", &Tables::level, ",101&102;103", ",101&102;109",
         "tables/Level.csv: /ID 1/openRigiBody: target 109 of \"101&102;109\" has no TargetData row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t;
        // Member access binds tighter than the .* operator, so this reads as t.*(c.table), the
        // string of t that the case selected.
        Replace(t.*c.table, c.from, c.to);
        RunResult r = Check(t);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // Looks for the expected report without excluding others, as one edit may break more than
        // one rule.
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

// A Time level of the small set: level 2 with a 30 s budget, a shotgun and prices on its two
// targets passes; a budget of 0, another weapon and a price on a target outside the group fail.
TEST_F(LevelTablesTest, ATimeLevelNeedsABudgetAShotgunAndPricesOfItsOwnTargets) {
    // The challenge text replaces the first three fields of ChallengeData row 2, and the level
    // text replaces the start of Level row 2.
    struct Case {
        const char* name;
        const char* challenge;
        const char* level;
        const char* expected;  // empty: passes
    };
    // With "2,1,30" the challenge row becomes 2,1,30,20|35|45|70: type 1 with a value of 30. The
    // level text leaves openRigiBody empty, then gives weapon 2 and the prices, whose keys come
    // before the first colon. Key 101 exists but belongs to group 1, and 209 has no row at all;
    // both get the same message.
    const Case cases[] = {
        {"a sound Time level", "2,1,30", "2,201|202,,2,201:1:5|202:2:1", ""},
        {"a budget of 0", "2,1,0", "2,201|202,,2,201:1:5",
         "tables/ChallengeData.csv: /ID 2/ConstraintValue: a Time level needs a budget above 0 seconds, not "
         "0"},
        {"a rifle Time level", "2,1,30", "2,201|202,,0,201:1:5",
         "tables/Level.csv: /ID 2/fittedWeapon: Time level 2 picks up currencies only with a shotgun (2), "
         "not "
         "weapon type 0"},
        {"a price on another group's target", "2,1,30", "2,201|202,,2,201:1:5|101:1:5",
         "tables/Level.csv: /ID 2/timeTargetPrice: price key 101 is not a TargetData row of TargetGroup "
         "group 2"},
        {"a price on no target at all", "2,1,30", "2,201|202,,2,209:2:1",
         "tables/Level.csv: /ID 2/timeTargetPrice: price key 209 is not a TargetData row of TargetGroup "
         "group 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t;
        // The two new columns need a name and a label, so both heading lines are replaced. Level
        // row 1 keeps its three fields under five columns, and the sound case shows that such a
        // short row is accepted.
        Replace(t.level, "ID,roundTargetIds,openRigiBody\nlevel,rounds,bodies opened\n",
                "ID,roundTargetIds,openRigiBody,fittedWeapon,timeTargetPrice\n"
                "level,rounds,bodies opened,weapon,prices\n");
        Replace(t.challenge, "2,2,6", c.challenge);
        Replace(t.level, "2,201|202,", c.level);
        RunResult r = Check(t);
        // A passing case has to leave here, because searching for an empty text succeeds on any
        // output and would prove nothing.
        if (*c.expected == '\0') {
            EXPECT_EQ(r.exitCode, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

// The dungeon tables beside the level tables: a sound set passes, and each broken row is named.
class DungeonTablesTest : public LevelTablesTest {
protected:
    // The slots of mapContent are counted from 1 and hold DungonKinds IDs, with 0 accepted as a
    // slot without a kind. Slot n also needs DungonInfo row n: 7|1|0 uses info rows 1 to 3, and
    // adding a fourth slot breaks the set.
    struct Dungeon {
        std::string map = "ID,mapContent,backgroundHeight\nmap,slots,height\n1,7|1|0,1800\n";
        std::string info =
            "ID,openNumber,brokenNumber,seeNumber\ncell,links,broken,seen\n1,2,,3\n2,3,,\n3,,,\n";
        // The dungonLevels value 1|2 refers to the ChallengeData rows of the level set, so these
        // tables are sound only together with those. Kind 7 shows that levels and awards may be
        // left empty.
        std::string kinds =
            "ID,dungonType,dungonLevels,gunAwards,equipAwards\nkind,type,levels,guns,equipment\n"
            "1,1,1|2,82:10,1:5\n7,7,,,\n";
        // This text takes the place of the Level table and keeps the rounds that the group table
        // expects. A reward has three parts, as in 82:2:3, whereas an award in DungonKinds has
        // two.
        std::string rewards =
            "ID,roundTargetIds,dungonBattleRewards\nlevel,rounds,rewards\n"
            "1,101&102,0:0:100|82:2:3\n2,201|202,\n";
    };
    // Hides the inherited Check, hence the qualified call at the end. The dungeon tables travel
    // through extra_ because the inherited version deletes the content folder before writing, so
    // files put there earlier would be lost.
    RunResult Check(const Dungeon& d) {
        Tables t;
        t.level = d.rewards;
        const std::filesystem::path tables = TempDir() / "content" / "tables";
        const std::pair<const char*, const std::string*> files[] = {
            {"DungonMap", &d.map}, {"DungonInfo", &d.info}, {"DungonKinds", &d.kinds}};
        // One fixture object serves all cases of a test, so without clearing, the tables of
        // earlier cases would pile up in the list.
        extra_.clear();
        for (const auto& [name, text] : files)
            extra_.emplace_back(std::string(name), *text);
        return LevelTablesTest::Check(t);
    }
};

TEST_F(DungeonTablesTest, SoundDungeonTablesPass) {
    RunResult r = Check(Dungeon{});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(DungeonTablesTest, EachBrokenRowIsReportedWithItsTableAndRow) {
    struct Case {
        const char* name;
        std::string Dungeon::*table;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The broken values sit just outside the sound set: slot 4 where three info rows exist, cell
    // 9, level 5, and kind 8 where the range ends at 7. The reward case is reported against
    // Level.csv, since that is the file its text is written to.
    const Case cases[] = {
        {"a slot naming a missing kind", &Dungeon::map, "7|1|0", "7|4|0",
         "tables/DungonMap.csv: /ID 1/mapContent: slot 2 names kind 4, which has no DungonKinds row"},
        {"a slot without its info row", &Dungeon::map, "7|1|0", "7|1|0|1",
         "tables/DungonMap.csv: /ID 1/mapContent: slot 4 has no DungonInfo row"},
        {"a link to a missing info row", &Dungeon::info, "1,2,,3", "1,2|9,,3",
         "tables/DungonInfo.csv: /ID 1/openNumber: cell 9 has no DungonInfo row"},
        {"a dungeon level without a Level row", &Dungeon::kinds, "1,1,1|2", "1,1,1|5",
         "tables/DungonKinds.csv: /ID 1/dungonLevels: level 5 has no ChallengeData row"},
        {"a kind out of range", &Dungeon::kinds, "7,7,", "7,8,",
         "tables/DungonKinds.csv: /ID 7/dungonType: kind 8 is none of 1 to 7"},
        {"an award that is not id:count", &Dungeon::kinds, "82:10", "82:ten",
         "tables/DungonKinds.csv: /ID 1/gunAwards: \"82:ten\" is not id:count"},
        {"a reward that is not id:type:count", &Dungeon::rewards, "82:2:3", "82:2",
         "tables/Level.csv: /ID 1/dungonBattleRewards: \"82:2\" is not id:type:count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dungeon d;
        Replace(d.*c.table, c.from, c.to);
        RunResult r = Check(d);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

// The temporary directory exists but holds no resources folder. Code 2 keeps a call that could not
// be carried out apart from code 1, which means that content was checked and found wrong.
TEST_F(ContentCheckTest, AFolderWithoutResourcesIsAUsageError) {
    RunResult r = RunTool(KM_CONTENT_CHECK_EXE, "\"" + TempDir().string() + "\"", TempDir() / "out.txt");
    EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace km::test
