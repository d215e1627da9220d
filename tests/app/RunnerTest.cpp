// The kestrelmark executable end to end: trace lines, quit on the last frame, exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "support/EngineTest.h"

namespace km::test {
namespace {

struct Result {
    int code = -1;
    std::string out;
};

Result RunKestrelmark(const std::string& args) {
    std::string cmd = std::string(KM_BINARY_DIR) + "/app/kestrelmark " + args + " 2>/dev/null";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

using RunnerTest = EngineTest;

TEST_F(RunnerTest, RunsTheFramesAndQuitsAfterTheLast) {
    const std::string persist = "--persist " + TempDir().string();
    Result r = RunKestrelmark(persist + " --frames 3 --trace");
    EXPECT_EQ(r.code, 0);
    // The start scene becomes active before frame 1; the quit after frame 3 writes the prefs.
    EXPECT_EQ(r.out, "f0 scene Splash\nf3 save prefs\n");
    EXPECT_TRUE(std::filesystem::exists(TempDir() / "prefs.json"));

    r = RunKestrelmark(persist + " --seconds 2 --dt 0.5 --trace");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "f0 scene Splash\nf4 save prefs\n");

    r = RunKestrelmark(persist + " --frames 2");  // no trace: nothing on stdout
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(RunnerTest, WrongArgumentsExitWithCode2) {
    for (const char* args : {"--frames -1", "--dt 0", "--frames 3 --seconds 1", "--no-such-option"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunKestrelmark(std::string("--persist ") + TempDir().string() + " " + args).code, 2);
    }
}

TEST_F(RunnerTest, InputScriptErrorsEndTheRunWithCode2) {
    struct Case {
        const char* script;
        int code;
    };
    const Case cases[] = {
        {"2 tap 100 200\n5 key press back\n8 pause\n9 resume\n", 0},
        {"2 tapbutton Canvas/NoSuchButton\n", 2},  // unknown object path, found when due
        {"2 bogus\n", 2},                          // a line that does not parse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto file = TempDir() / "script.input";
        {
            std::FILE* f = std::fopen(file.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.script, f);
            std::fclose(f);
        }
        Result r =
            RunKestrelmark("--persist " + TempDir().string() + " --frames 12 --input " + file.string());
        EXPECT_EQ(r.code, c.code);
    }
}

}  // namespace
}  // namespace km::test
