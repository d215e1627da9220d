/*
 * Runs the includecheck program over the real source tree and two small fixture trees and compares
 * exit codes and printed text. Run passes one command line to the shell, collects both output
 * streams in a file in the temporary folder and reads it back into a RunResult. The tests expect 0
 * for a tree in order, 1 when problems are found and 2 for wrong arguments. Module names are given
 * from the lowest layer up, so a module may include those named before it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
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

class IncludeCheckTest : public EngineTest {
protected:
    RunResult Run(const std::string& args) {
        const std::filesystem::path out = TempDir() / "out.txt";
        // The shell splits args, so a path in it must come already quoted, as Fixture returns it.
        // 2>&1 stands after the file redirection so that stderr follows stdout into the file.
        const std::string cmd =
            std::string("\"") + KM_INCLUDECHECK_EXE + "\" " + args + " > \"" + out.string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        RunResult r;
        // A run that ends without a normal exit gives -1, which matches none of the expected
        // codes.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        r.output = ss.str();
        return r;
    }
    static std::string Fixture(const char* name) {
        return std::string("\"") + KM_SOURCE_DIR + "/tests/pipeline/includecheck/" + name + "\"";
    }
};

TEST_F(IncludeCheckTest, TheEngineKeepsItsModuleOrder) {
    RunResult r = Run(std::string("\"") + KM_SOURCE_DIR + "\" " + KM_ENGINE_MODULE_ORDER);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(IncludeCheckTest, ATangledTreeReportsEachProblemOnce) {
    RunResult r = Run(Fixture("tangled") + " core scene time");
    EXPECT_EQ(r.exitCode, 1);
    // Exact comparison also fixes the order of the lines and rules out repeats. Clock.h may
    // include scene, which sits below time, but together with Thing.h's include of time it closes
    // the cycle in the last line.
    EXPECT_EQ(r.output,
              "engine/core/Reach.h:2: includes engine/scene/Thing.h: scene sits above core\n"
              "engine/scene/Thing.h:1: includes engine/time/Clock.h: time sits above scene\n"
              "engine/time/Clock.h:2: includes game code \"frame/Panel.h\"\n"
              "engine/time/Local.h:3: includes \"vendor/lib.h\" from outside the engine\n"
              "engine/extra/: not in the module order\n"
              "module cycle: scene -> time -> scene\n");
}

TEST_F(IncludeCheckTest, DownwardIncludesAndGameIncludesOfTheEnginePass) {
    RunResult r = Run(Fixture("clean") + " core scene");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    // The same tree with the order turned over: the scene's include of core now points up.
    r = Run(Fixture("clean") + " scene core");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "engine/scene/B.h:3: includes engine/core/A.h: core sits above scene\n");
}

TEST_F(IncludeCheckTest, WrongArgumentsGiveOneLineAndExitCodeTwo) {
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"", "usage: includecheck ROOT MODULE..."},
        {Fixture("clean"), "usage: includecheck ROOT MODULE..."},
        {Fixture("nowhere") + " core", "has no engine folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

}  // namespace
}  // namespace km::test
