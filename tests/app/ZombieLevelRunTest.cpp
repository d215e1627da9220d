// Level 18, the zombie level on the factory field, played by the automatic player on a folder whose
// progress is set to level 17: the walkers walk and groan, each hit that leaves one standing plays a
// hit sound, each walker dies with a death sound, all four zombies die and the road ends in a crown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class ZombieLevelRunTest : public EngineTest {
protected:
    static std::string Game() { return std::string(KM_BINARY_DIR) + "/app/kestrelmark"; }
    static std::string SaveTool() { return std::string(KM_BINARY_DIR) + "/bin/savetool"; }
    // A folder started once, its progress then set to level 17.
    std::string AtLevel17(const std::string& name) {
        const std::string dir = (TempDir() / name).string();
        std::filesystem::create_directories(dir);
        int code = -1;
        RunCommand(Game() + " --persist " + dir + " --sdk init=off --seconds 1 --quiet", code);
        EXPECT_EQ(code, 0);
        RunCommand(SaveTool() + " usr " + dir + " --set level=17", code);
        EXPECT_EQ(code, 0);
        return dir;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& prefix, int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i)
            n += lines[i].rfind(prefix, 0) == 0;
        return n;
    }
    static int Find(const std::vector<std::string>& lines, const std::string& want, int from = 0) {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i].rfind(want, 0) == 0) return i;
        return -1;
    }
    static constexpr const char* kRun =
        " --sdk init=off --autoplay perfect --autoplay-levels 1 --seconds 300 --trace --seed 2";
};

TEST_F(ZombieLevelRunTest, APerfectRoadKillsEveryZombieWithItsSoundsAndWinsTheCrown) {
    const std::filesystem::path errFile = TempDir() / "err.txt";
    const apptest::CommandResult r =
        RunCommand(Game() + " --persist " + AtLevel17("a") + kRun, errFile.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(errFile);
    const std::string err((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(err.find("\n  errors  0\n"), std::string::npos) << err;

    const std::vector<std::string> lines = apptest::TraceEvents(r.out);
    const int scene = Find(lines, "scene Bake_factory");
    const int ready = Find(lines, "battle ready 18", scene);
    ASSERT_GE(scene, 0) << r.out;
    ASSERT_GT(ready, scene) << r.out;
    const int end = Find(lines, "battle end 18 Crown ", ready);
    ASSERT_GT(end, ready) << r.out;
    int at = ready;
    for (const char* id : {"1801", "1802", "1803", "1804"}) {
        const int dead = Find(lines, std::string("event TARGET_DEAD ") + id + " ", ready);
        EXPECT_GT(dead, ready) << id << "\n" << r.out;
        EXPECT_LT(dead, end) << id;
        at = std::max(at, dead);
    }
    EXPECT_GT(Count(lines, "sound SE_ZOMBIE_WALK", ready, end), 0);
    // Life 3: two hits leave each walker standing, the third kills it; the standing zombie has no
    // hit sound of its own.
    EXPECT_EQ(Count(lines, "sound SE_ZOMBIE_HIT", ready, end), 6);
    EXPECT_EQ(Count(lines, "sound SE_ZOMBIE_DEATH", ready, end), 3);
    EXPECT_EQ(Count(lines, "sound zombie_walk(Clone)", ready, end), 6);
    for (const std::string& l : lines)
        EXPECT_EQ(l.find(" error"), std::string::npos) << l;

    EXPECT_EQ(RunCommand(Game() + " --persist " + AtLevel17("b") + kRun, errFile.string()).out, r.out)
        << "one seed, one trace";
}

}  // namespace
}  // namespace km::test
