// The rate-the-app prompt in runs with best level 6: level 7's first Start opens it instead of
// the entry panel; "later" moves the next prompt to level 25 and the next Start opens the entry
// panel; a device language outside the prompt's table shows the English invitation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;
using apptest::TraceEvents;

// The fixture prepares a folder with the save tool, plays one level by autoplay and hands back the
// raw output. The tests then check the order of trace lines by comparing their indexes.
class RatingPromptRunTest : public EngineTest {
protected:
    // The text of `options` is glued to the fixtures path, so it must begin with the input
    // script's file name; further options follow after a space.
    std::string Run(const std::string& options) {
        // Kept in a member so that a test can read the stored preferences after the run.
        persist = (TempDir() / "p").string();
        std::filesystem::create_directories(persist);
        int code = -1;
        RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool usr " + persist + " --set level=6", code);
        EXPECT_EQ(code, 0);
        std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                                         " --autoplay perfect --autoplay-levels 1 --trace --input " +
                                         KM_SOURCE_DIR + "/tests/app/fixtures/" + options,
                                     code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    // Matches whole lines and gives -1 when there is none. A negative `from` counts as 0, so the
    // result of a failed search can be passed on.
    static int Find(const std::vector<std::string>& lines, const std::string& line, int from) {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i] == line) return i;
        return -1;
    }
    std::string persist;
};

TEST_F(RatingPromptRunTest, LaterOnLevelSevensFirstStartLetsTheSecondStartOpenTheEntryPanel) {
    const std::string out = Run("prompt-later.input --seconds 12");
    const std::vector<std::string> lines = TraceEvents(out);
    const int prompt = Find(lines, "ui open EvaluationOfPromptNew(Clone)", 0);
    ASSERT_GE(prompt, 0) << out;
    // Searched from the top, so this is the first entry panel of the whole run; a missing one
    // gives -1 and fails too.
    EXPECT_GT(Find(lines, "ui open LeveLEnterInfo(Clone)", 0), prompt) << "no entry panel before it";
    const int closed = Find(lines, "ui close EvaluationOfPromptNew(Clone)", prompt);
    ASSERT_GT(closed, prompt) << out;
    int review = -1;
    // Only lines between the prompt's opening and closing count, and parameters in the middle of
    // the line are left open.
    for (int i = prompt; i < closed && review < 0; ++i)
        if (lines[i].starts_with("analytics EVT_REVIEW_GAME") && lines[i].ends_with("GO_AHEADID=False"))
            review = i;
    EXPECT_GE(review, 0) << out;
    const int entry = Find(lines, "ui open LeveLEnterInfo(Clone)", closed);
    ASSERT_GT(entry, closed) << out;
    EXPECT_GT(Find(lines, "event START", entry), entry);
    EXPECT_GT(Find(lines, "battle ready 7", entry), entry);
    int code = -1;
    const std::string prefs = RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool prefs " + persist, code);
    // The newlines on both sides pin the whole line, so a value such as 250 would not match.
    EXPECT_NE(prefs.find("\nEvaluation int 25\n"), std::string::npos) << prefs;
}

TEST_F(RatingPromptRunTest, ALanguageOutsideThePromptsTableShowsTheEnglishInvitation) {
    const std::string out = Run("prompt-dump.input --seconds 4 --language Hungarian");
    EXPECT_NE(out.find("text(\"If you like this game, please rate it. Thanks!\")"), std::string::npos) << out;
}

}  // namespace
}  // namespace km::test
