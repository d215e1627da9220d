// The test range end to end: `kestrelmark --scene TestRange` with the committed rifle scripts,
// the frames of the shooter's trace lines, and an unknown scene name; in process, the range
// loaded a second time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Trace.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "shooting/arm/ArmController.h"
#include "shooting/arm/views/NewModelArmView.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "support/EngineTest.h"
#include "tools/TestRange/TestRange.h"

namespace km::test {
namespace {

struct RunResult {
    int code = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;
};

class TestRangeRunTest : public EngineTest {
protected:
    // kestrelmark with a fresh persistent folder under the test's own, or the one given.
    RunResult Kestrelmark(const std::string& args, std::string persist = {}) {
        if (persist.empty()) persist = (TempDir() / ("p" + std::to_string(++runs_))).string();
        const std::string errFile = (TempDir() / "stderr.txt").string();
        const std::string cmd = std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist + " " +
                                args + " 2>" + errFile;
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::string out;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        const int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            r.lines.push_back(line);
        FILE* e = fopen(errFile.c_str(), "r");
        if (e) {
            for (size_t n; (n = fread(buf, 1, sizeof buf, e)) > 0;)
                r.err.append(buf, n);
            fclose(e);
        }
        return r;
    }
    // Standard output of a command.
    static std::string Output(const std::string& cmd) {
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return out;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
        return out;
    }
    static std::string Script(const char* name) {
        return std::string(KM_SOURCE_DIR) + "/tests/app/fixtures/" + name;
    }
    // The `shot` lines with their frame numbers.
    static std::vector<std::pair<int, std::string>> Shots(const RunResult& r) {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& l : r.lines) {
            const auto space = l.find(' ');
            if (l.compare(space + 1, 5, "shot ") != 0) continue;
            out.emplace_back(std::stoi(l.substr(1, space - 1)), l.substr(space + 1));
        }
        return out;
    }

private:
    int runs_ = 0;
};

using Shot = std::pair<int, std::string>;

// Frames from the start until the range is ready: set-up, the first arrows and the 1 s cue.
constexpr int kReady = 90;

// Each `shot hit` line is followed, in its frame, by the target's TARGET_BE_HIT event with the
// target's row id and the hit's score.
void ExpectHitEvents(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(" shot hit ") == std::string::npos) continue;
        const std::string frame = lines[i].substr(0, lines[i].find(' '));
        ASSERT_LT(i + 1, lines.size());
        EXPECT_THAT(lines[i + 1], testing::MatchesRegex(frame + " event TARGET_BE_HIT -?[0-9]+ -?[0-9]+"))
            << lines[i];
    }
}

TEST_F(TestRangeRunTest, ARifleShotOnLaneOneAfterACancelledAim) {
    const std::string args =
        "--scene TestRange --frames 420 --trace --input " + Script("testrange-rifle.input");
    const RunResult r = Kestrelmark(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // The aim assist's lines apart (checked at the end).
    std::vector<Shot> shots, assists;
    for (Shot& s : Shots(r))
        (s.second.starts_with("shot assist ") ? assists : shots).push_back(std::move(s));
    ASSERT_EQ(shots.size(), 22u) << ::testing::PrintToString(shots);
    // The prompt box's cue on a fresh installation, closed a second later by the ready step.
    EXPECT_EQ(shots[0].second, "shot cue Bee_01");
    EXPECT_EQ(shots[1], Shot(shots[0].first + 60, "shot status Idle")) << "the range is set up";
    shots.erase(shots.begin());
    // The cancelled aim: touch frame T, zoom at T + 45, its end 0.5 s later, release over the
    // cancel area.
    const int t = shots[1].first;
    EXPECT_EQ(shots[1], Shot(t, "shot status Drawing"));
    EXPECT_EQ(shots[2], Shot(t + 45, "shot aim Aim_Start"));
    EXPECT_EQ(shots[3], Shot(t + 45, "shot status Aiming"));
    EXPECT_EQ(shots[4], Shot(t + 45, "shot aim Aim_ZoomIn"));
    EXPECT_EQ(shots[5], Shot(t + 75, "shot aim Aim_End"));
    const int cancel = shots[6].first;
    EXPECT_EQ(shots[6], Shot(cancel, "shot aim None"));
    EXPECT_EQ(shots[7], Shot(cancel, "shot status Idle")) << "no record follows";
    // The shot.
    const int t2 = shots[8].first;
    EXPECT_EQ(shots[8], Shot(t2, "shot status Drawing"));
    EXPECT_EQ(shots[9], Shot(t2 + 45, "shot aim Aim_Start"));
    EXPECT_EQ(shots[10], Shot(t2 + 45, "shot status Aiming"));
    EXPECT_EQ(shots[11], Shot(t2 + 45, "shot aim Aim_ZoomIn"));
    EXPECT_EQ(shots[12], Shot(t2 + 75, "shot aim Aim_End"));
    const int f = shots[13].first;
    EXPECT_GT(f, t2 + 75);
    EXPECT_EQ(shots[13], Shot(f, "shot aim None"));
    EXPECT_EQ(shots[14], Shot(f, "shot status Loosing"));
    const int rec = shots[15].first;
    EXPECT_EQ(rec, f + 2);
    EXPECT_EQ(shots[15].second.rfind("shot record 2 Pen30,Stop40 0.0", 0), 0u) << shots[15].second;
    EXPECT_TRUE(shots[15].second.ends_with(" None Target")) << shots[15].second;
    // The flight: launched in the fourth frame counting the release frame, one hit per frame.
    EXPECT_EQ(shots[16], Shot(rec + 1, "shot launch follow"));
    EXPECT_EQ(shots[17].first, rec + 1);
    EXPECT_EQ(shots[17].second.rfind("shot track ", 0), 0u) << shots[17].second;
    const int hit = shots[18].first;
    EXPECT_GT(hit, rec + 1);
    EXPECT_EQ(shots[18], Shot(hit, "shot hit 0 Pen30"));
    EXPECT_EQ(shots[19], Shot(hit + 1, "shot hit 1 Stop40"));
    EXPECT_EQ(shots[20].second, "shot land sink");
    EXPECT_GE(shots[20].first, hit + 1);
    // The finger stays on the crosshair at each zoom's end; the drag to the cancel area turns the
    // aim off the targets before the cancel, and the release hides the picture.
    ASSERT_GE(assists.size(), 4u) << ::testing::PrintToString(assists);
    EXPECT_EQ(assists.front(), Shot(t + 75, "shot assist 1.00"));
    const auto hidden = std::find_if(assists.begin(), assists.end(),
                                     [](const Shot& a) { return a.second == "shot assist -1.00"; });
    ASSERT_NE(hidden, assists.end());
    EXPECT_LT(hidden->first, cancel);
    EXPECT_EQ(hidden + 1, assists.end() - 2);
    EXPECT_EQ(assists[assists.size() - 2], Shot(t2 + 75, "shot assist 1.00"));
    EXPECT_EQ(assists.back(), Shot(f, "shot assist -1.00"));
    ExpectHitEvents(r.lines);
    for (const auto& l : r.lines)
        EXPECT_EQ(l.find(" error "), std::string::npos) << l;

    EXPECT_EQ(Kestrelmark(args).lines, r.lines) << "two runs print the same trace";
}

TEST_F(TestRangeRunTest, OpenSkyOnLaneSixEndsOnTheMissObject) {
    const RunResult r =
        Kestrelmark("--scene TestRange --frames 300 --trace --input " + Script("testrange-lane6.input"));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto shots = Shots(r);
    size_t rec = 0;
    while (rec < shots.size() && shots[rec].second.rfind("shot record", 0) != 0)
        ++rec;
    ASSERT_LT(rec, shots.size()) << ::testing::PrintToString(shots);
    EXPECT_EQ(shots[rec].second.rfind("shot record 0 - 0.", 0), 0u) << shots[rec].second;
    EXPECT_TRUE(shots[rec].second.ends_with(" miss None")) << shots[rec].second;
    EXPECT_EQ(shots[rec - 1].first + 2, shots[rec].first) << "two frames after the release";
    ASSERT_GE(shots.size(), rec + 5) << ::testing::PrintToString(shots);
    EXPECT_EQ(shots[rec + 1], Shot(shots[rec].first + 1, "shot launch follow"));
    EXPECT_EQ(shots[rec + 2], Shot(shots[rec].first + 1, "shot track Look")) << "a shot without hits";
    EXPECT_EQ(shots[rec + 3].second, "shot land none") << "the aim ray ended on the miss object";
    EXPECT_EQ(shots[rec + 4], Shot(shots[rec + 3].first, "shot end")) << "no FollowHalf move after the miss";
}

// The shotgun (key s): launched in the ninth frame counting the release frame, always filmed by
// Look, its track ended by the arrow itself with a single `shot end`, after which the range re-arms
// the rig while the arrow still flies.
TEST_F(TestRangeRunTest, AShotgunShotEndsItsOwnTrack) {
    struct Case {
        const char* script;
        std::vector<std::string> flight;  // the lines after `shot launch eye`, in order
        int endAfterLaunch;               // frames from the launch to `shot end`; -1: after the last hit
    };
    const Case cases[] = {
        {"testrange-shotgun.input",
         {"shot track Look", "shot hit 0 Pen30", "shot hit 1 Stop40", "shot end", "shot arrow new",
          "shot aim None", "shot status Idle", "shot land sink"},
         -1},
        {"testrange-shotgun-lane6.input",
         {"shot track Look", "shot end", "shot arrow new", "shot aim None", "shot status Idle",
          "shot land none"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string args =
            std::string("--scene TestRange --frames 300 --trace --input ") + Script(c.script);
        const RunResult r = Kestrelmark(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto shots = Shots(r);
        size_t rec = 0;
        while (rec < shots.size() && shots[rec].second.rfind("shot record", 0) != 0)
            ++rec;
        ASSERT_LT(rec + 1, shots.size()) << ::testing::PrintToString(shots);
        const int launch = shots[rec].first + 6;
        EXPECT_EQ(shots[rec + 1], Shot(launch, "shot launch eye"));
        std::vector<std::string> flight;
        for (size_t i = rec + 2; i < shots.size(); ++i)
            flight.push_back(shots[i].second);
        EXPECT_EQ(flight, c.flight);
        int lastHit = -1;
        int end = -1;
        for (const Shot& s : shots) {
            if (s.second.rfind("shot hit ", 0) == 0) lastHit = s.first;
            if (s.second == "shot end") end = s.first;
        }
        EXPECT_EQ(end, c.endAfterLaunch < 0 ? lastHit + 1 : launch + c.endAfterLaunch);
        ExpectHitEvents(r.lines);
        EXPECT_EQ(Kestrelmark(args).lines, r.lines) << "two runs print the same trace";
    }
}

// The challenge's seven shots in one run: the range re-arms after each end of track, and each shot
// ends once.
TEST_F(TestRangeRunTest, SevenShotsEndOncePerShot) {
    const std::string args =
        "--scene TestRange --frames 2300 --trace --input " + Script("testrange-seven-shots.input");
    const RunResult r = Kestrelmark(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // The flight lines of each shot, from its launch to the next launch.
    std::vector<std::vector<Shot>> flights;
    for (const Shot& s : Shots(r)) {
        if (s.second.rfind("shot launch ", 0) == 0) flights.emplace_back();
        if (!flights.empty()) flights.back().push_back(s);
    }
    ASSERT_EQ(flights.size(), 7u) << ::testing::PrintToString(Shots(r));
    const auto frameOf = [](const std::vector<Shot>& f, std::string_view line, bool last = false) {
        int at = -1;
        for (const Shot& s : f)
            if (s.second.rfind(line, 0) == 0 && (at < 0 || last)) at = s.first;
        return at;
    };
    for (size_t i = 0; i < flights.size(); ++i) {
        SCOPED_TRACE(i);
        int ends = 0;
        for (const Shot& s : flights[i])
            ends += s.second == "shot end";
        EXPECT_EQ(ends, 1) << ::testing::PrintToString(flights[i]);
    }
    // Rifle: frames from the landing to the end of track on lanes 1, 2 and 6.
    const struct {
        size_t shot;
        int afterLanding;
    } rifle[] = {{0, 42}, {1, 72}, {2, 0}};
    for (const auto& c : rifle) {
        SCOPED_TRACE(c.shot);
        EXPECT_EQ(frameOf(flights[c.shot], "shot end") - frameOf(flights[c.shot], "shot land"),
                  c.afterLanding);
    }
    // Shotgun (shots 3 to 6): the end comes before the landing, the frame after the last hit.
    for (size_t i = 3; i < 7; ++i) {
        SCOPED_TRACE(i);
        const std::vector<Shot>& f = flights[i];
        size_t end = 0, land = 0;
        for (size_t k = 0; k < f.size(); ++k) {
            if (f[k].second == "shot end") end = k;
            if (f[k].second.rfind("shot land", 0) == 0) land = k;
        }
        EXPECT_LT(end, land);
        const int lastHit = frameOf(f, "shot hit ", true);
        if (lastHit >= 0) {
            EXPECT_EQ(f[end].first, lastHit + 1);
        }
    }
    EXPECT_GE(frameOf(flights[3], "shot hit "), 0) << "the shotgun on lane 1 hits";
    for (const auto& l : r.lines)
        EXPECT_EQ(l.find(" error "), std::string::npos) << l;
    EXPECT_EQ(Kestrelmark(args).lines, r.lines) << "two runs print the same trace";
}

// The seven-shot script as a match plays it: the prompt box's cue, then the ready step's Idle;
// per shot its record, launch and end, the projectile the re-arm rule gives (the previous one after
// the rifle's miss into open sky, a new one after a stopping target and for every shotgun shot)
// and Idle; nothing after the seventh. The cue's kind is stored, so a second run on the same
// folder shows no cue.
TEST_F(TestRangeRunTest, TheSevenShotRunCuesThePromptBoxOnceAndReArmsByTheRule) {
    const std::string args =
        "--scene TestRange --frames 2300 --trace --input " + Script("testrange-seven-shots.input");
    const std::string persist = (TempDir() / "kept").string();
    const RunResult r = Kestrelmark(args, persist);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> kept;  // the lines of the shot's course, without aim and assist lines
    for (const Shot& s : Shots(r))
        if (s.second.starts_with("shot cue ") || s.second == "shot status Idle" ||
            s.second.starts_with("shot record ") || s.second.starts_with("shot launch ") ||
            s.second == "shot end" || s.second.starts_with("shot arrow "))
            kept.push_back(s.second.starts_with("shot record ") ? "shot record" : s.second);
    const char* arrows[] = {"new", "new", "reuse", "new", "new", "new"};
    std::vector<std::string> expected = {"shot cue Bee_01", "shot status Idle"};
    for (int shot = 0; shot < 7; ++shot) {
        const std::string launch = shot < 3 ? "shot launch follow" : "shot launch eye";
        for (const std::string& l : {std::string("shot record"), launch, std::string("shot end")})
            expected.push_back(l);
        if (shot == 6) break;
        expected.push_back(std::string("shot arrow ") + arrows[shot]);
        expected.push_back("shot status Idle");
    }
    EXPECT_EQ(kept, expected);
    EXPECT_NE(Output(std::string(KM_BINARY_DIR) + "/bin/savetool prefs " + persist).find("Bee int 1\n"),
              std::string::npos);

    const RunResult again = Kestrelmark(args, persist);
    ASSERT_EQ(again.code, 0) << again.err;
    for (const Shot& s : Shots(again))
        EXPECT_FALSE(s.second.starts_with("shot cue ")) << s.first;
    EXPECT_EQ(Kestrelmark(args).lines, r.lines) << "two fresh folders print the same trace";
}

// Rifle 81 (a clip of 5) through the challenge's seven shots, with the arm's sounds: the reload
// clip at each draw before the aim, the shot sound in the release frame, the clip put back at each
// reset, two bullets loaded after the fifth shot, and nothing after the seventh.
TEST_F(TestRangeRunTest, TheRiflesClipRefillsWithTheShotsLeftAndTheSeventhShotIsTheLast) {
    const RunResult r =
        Kestrelmark("--scene TestRange --frames 2700 --trace --input " + Script("testrange-clip.input"));
    ASSERT_EQ(r.code, 0) << r.err;
    struct Line {
        int frame;
        std::string text;
    };
    std::vector<Line> lines;
    for (const auto& l : r.lines) {
        const auto space = l.find(' ');
        if (l.empty() || l[0] != 'f' || space == std::string::npos) continue;
        lines.push_back({std::stoi(l.substr(1, space - 1)), l.substr(space + 1)});
    }
    const auto starts = [](const Line& l, std::string_view what) { return l.text.rfind(what, 0) == 0; };
    int draws = 0, shots = 0, resets = 0, inserts = 0, reloadSinceDraw = -1;
    int insertsAfterFifth = 0;
    std::vector<int> shotFrames;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.text == "shot status Drawing") {
            ++draws;
            reloadSinceDraw = 0;
        }
        if (starts(l, "sound wep_reload_rifle") && reloadSinceDraw >= 0) ++reloadSinceDraw;
        if (l.text == "shot status Aiming") {
            SCOPED_TRACE(l.frame);
            EXPECT_EQ(reloadSinceDraw, 1) << "the reload clip comes between the draw and the aim";
            reloadSinceDraw = -1;
        }
        if (l.text == "shot status Loosing") {
            ++shots;
            shotFrames.push_back(l.frame);
            bool sounded = false;
            for (size_t k = i + 1; k < lines.size() && lines[k].frame == l.frame; ++k)
                sounded = sounded || starts(lines[k], "sound wep_shot_rifle");
            EXPECT_TRUE(sounded) << "the shot sound in the release frame " << l.frame;
        }
        if (l.text == "shot status Idle" && shots > 0) {
            ++resets;
            bool back = false;
            for (size_t k = i + 1; k < lines.size() && lines[k].frame == l.frame; ++k)
                back = back || starts(lines[k], "sound clip_sideback");
            EXPECT_TRUE(back) << "the reset at frame " << l.frame;
        }
        if (starts(l, "sound wep_insert_bul")) {
            ++inserts;
            if (shots == 5) ++insertsAfterFifth;
        }
    }
    EXPECT_EQ(shots, 7);
    EXPECT_EQ(draws, 7) << "the eighth touch draws nothing";
    EXPECT_EQ(resets, 6) << "no re-arming after the last shot";
    EXPECT_EQ(inserts, 2);
    EXPECT_EQ(insertsAfterFifth, 2) << "the two shots left, loaded before the sixth draw";
    for (const auto& l : r.lines)
        EXPECT_EQ(l.find(" error "), std::string::npos) << l;
}

// Lanes 5 and 4: boxes registered as round targets without a controller, each a score zone "1".
// The sweep finds the box (the record's collider) and records no hit; the arrow stays in the wood
// and bounces off the metal, only taking the layer "Default".
TEST_F(TestRangeRunTest, AMissOnTheWoodBoxStaysInItAndOnTheMetalBoxBounces) {
    ASSERT_TRUE(app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1, "TestRange"));
    ASSERT_EQ(app::RunFrames(kReady, 1.0 / 60.0), kReady);
    TestRange* range = SceneManager::FindFirst<TestRange>();
    ASSERT_NE(range, nullptr);
    Shooter* s = range->shooter();
    ASSERT_NE(s, nullptr);
    struct Case {
        char lane;
        const char* box;
        bool staysIn;
    };
    const Case cases[] = {{'5', "Wood", true}, {'4', "Metal", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        ArrowObject* arrow = s->mArrowObj.Get();
        ASSERT_NE(arrow, nullptr);
        const km::Handle<ArrowObject> shot = arrow->GetHandleAs<ArrowObject>();
        const int64_t at = Time::FrameCount() + 10;
        const auto script =
            InputScript::Parse(std::to_string(at) + " key press " + c.lane + "\n" + std::to_string(at + 10) +
                                   " down 0 540 960\n" + std::to_string(at + 110) + " up 0\n",
                               "lane");
        ASSERT_TRUE(script);
        InputScriptPlayer player(*script);
        player.AttachToFrameLoop();
        ASSERT_EQ(app::RunFrames(200, 1.0 / 60.0, &player), 200);
        const std::shared_ptr<ShootData> record = range->player()->curShoot();
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->getHited());
        Collider* zone = record->collider.Get();
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->GetGameObject()->GetName(), "1");
        EXPECT_EQ(zone->GetTransform().GetParent()->GetGameObject()->GetName(), c.box);
        ASSERT_NE(shot.Get(), nullptr);
        EXPECT_EQ(shot->GetTransform().GetParent() == &zone->GetTransform(), c.staysIn);
        EXPECT_EQ(shot->GetGameObject()->GetLayer(), Layers::NameToLayer("Default"));
        EXPECT_EQ(shot->GetTransform().GetPosition().y > 1.0f, c.staysIn)
            << "the bounced arrow fell to the ground";
        EXPECT_NE(s->mArrowObj.Get(), shot.Get()) << "a fresh arrow is in hand";
    }
    EXPECT_EQ(CountLog("", LogLevel::Error), 0);
    app::Finish();
}

// The range's rifle rig with a legacy-clip arm in place of its gun view: the draw plays the
// preparation clip of the scope at 1.5 and the view's reload, the shot the fire clip at 1.5, the
// reset the give-up clip and the view's idle; each shot ends once.
TEST_F(TestRangeRunTest, ALegacyClipArmPlaysTheDrawTheShotAndTheReset) {
    ASSERT_TRUE(app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1, "TestRange"));
    ASSERT_EQ(app::RunFrames(kReady, 1.0 / 60.0), kReady);
    TestRange* range = SceneManager::FindFirst<TestRange>();
    ASSERT_NE(range, nullptr);
    Shooter* s = range->shooter();
    ASSERT_NE(s, nullptr);
    ArmController* arm = s->armCtrl.Get();
    ASSERT_NE(arm, nullptr);
    int ends = 0;
    Trace::Enable([&](std::string_view line) { ends += line.ends_with(" shot end"); });

    auto* anim = arm->GetGameObject()->AddComponent<ClipPlayer>();
    anim->SetPlayAutomatically(false);
    for (const char* n : {"ShootingPreparation", "ShootingPreparationNoScope", "ShootingFire",
                          "ShootingGiveup", "ShootingRelease", "ShootingFocus", "Run"})
        anim->AddClip(AnimationClip::FromJsonText(R"({"length": 0.6})", n));
    arm->_anim = anim->GetHandleAs<ClipPlayer>();
    auto* view = GameObject::Create("LegacyView")->AddComponent<NewModelArmView>();
    view->gunAnimator = GameObject::Create("LegacyGun")->AddComponent<Animator>()->GetHandleAs<Animator>();
    view->gunAnimator->SetController(AnimatorController::FromJsonText(
        R"({"parameters": [{"name": "IsReloading", "type": "bool"}], "defaultState": "Idle",
            "states": [{"name": "Idle", "loop": true}, {"name": "Reload", "length": 0.5}]})",
        "Legacy"));
    arm->armView = view->GetHandleAs<BaseArmView>();
    const auto gunState = [&] { return std::string(view->gunAnimator->GetCurrentStateInfo().name); };

    for (const bool scope : {true, false}) {
        SCOPED_TRACE(scope);
        ArmController::hasScope() = scope;
        const char* prepare = scope ? "ShootingPreparation" : "ShootingPreparationNoScope";
        const int64_t at = Time::FrameCount() + 10;
        const auto script = InputScript::Parse(
            std::to_string(at) + " down 0 540 960\n" + std::to_string(at + 120) + " up 0\n", "legacy");
        ASSERT_TRUE(script);
        InputScriptPlayer player(*script);
        player.AttachToFrameLoop();
        const int endsBefore = ends;
        while (Time::FrameCount() < at + 1)
            ASSERT_EQ(app::RunFrames(1, 1.0 / 60.0, &player), 1);
        EXPECT_TRUE(anim->IsPlaying(prepare));
        EXPECT_FLOAT_EQ(anim->GetState(prepare)->Speed(), 1.5f);
        EXPECT_EQ(gunState(), "Reload");
        while (Time::FrameCount() < at + 121)
            ASSERT_EQ(app::RunFrames(1, 1.0 / 60.0, &player), 1);
        EXPECT_TRUE(anim->IsPlaying("ShootingFire"));
        EXPECT_FLOAT_EQ(anim->GetState("ShootingFire")->Speed(), 1.5f);
        while (ends == endsBefore && Time::FrameCount() < at + 400)
            ASSERT_EQ(app::RunFrames(1, 1.0 / 60.0, &player), 1);
        ASSERT_EQ(app::RunFrames(2, 1.0 / 60.0, &player), 2);
        EXPECT_TRUE(anim->IsPlaying("ShootingGiveup"));
        EXPECT_EQ(gunState(), "Idle");
        ASSERT_EQ(app::RunFrames(60, 1.0 / 60.0, &player), 60);
        EXPECT_EQ(ends, endsBefore + 1) << "the shot ends once";
    }
    Trace::Disable();
    EXPECT_EQ(CountLog("", LogLevel::Error), 0);
    app::Finish();
}

TEST_F(TestRangeRunTest, ADragRightWhileAimingTurnsTheShotOntoRight40) {
    struct Case {
        const char* script;
        const char* record;
    };
    const Case cases[] = {
        {"testrange-right40.input", "shot record 1 Right40 0.0"},
        {"testrange-straight.input", "shot record 2 Pen30,Stop40 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const RunResult r = Kestrelmark("--scene TestRange --frames 260 --trace --input " + Script(c.script));
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> records;
        for (const Shot& s : Shots(r))
            if (s.second.starts_with("shot record ")) records.push_back(s.second);
        ASSERT_EQ(records.size(), 1u) << ::testing::PrintToString(Shots(r));
        EXPECT_TRUE(records[0].starts_with(c.record)) << records[0];
    }
}

TEST_F(TestRangeRunTest, AFingerOnTheCrosshairShowsTheAssistOnceTheZoomHasEndedUntilItSlidesOff) {
    const RunResult r =
        Kestrelmark("--scene TestRange --frames 300 --trace --input " + Script("testrange-assist.input"));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto shots = Shots(r);
    int zoomEnd = -1;
    std::vector<Shot> assists;
    for (const Shot& s : shots) {
        if (s.second == "shot aim Aim_End") zoomEnd = s.first;
        if (s.second.starts_with("shot assist ")) assists.push_back(s);
    }
    ASSERT_GT(zoomEnd, 0) << ::testing::PrintToString(shots);
    ASSERT_EQ(assists.size(), 2u) << ::testing::PrintToString(shots);
    EXPECT_EQ(assists[0], Shot(zoomEnd, "shot assist 1.00")) << "in the frame the zoom ends, not before";
    EXPECT_EQ(assists[1], Shot(240, "shot assist -1.00")) << "the frame the finger leaves the outer area";
}

// The magazine corner: "x 7" before the first shot and one less after each; key e after three
// shots, with two bullets in the clip, flies two icons 0.3 s (18 frames) apart and the fruit bar
// counts up to the 20 points they earn.
TEST_F(TestRangeRunTest, TheMagazineCountsTheShotsDownAndTheMatchEndPaysTheClipLeft) {
    const RunResult r =
        Kestrelmark("--scene TestRange --frames 1300 --trace --input " + Script("testrange-magazine.input"));
    ASSERT_EQ(r.code, 0) << r.err;
    // The text of the object `name` in each UI dump, in order.
    const auto shown = [&](const std::string& name) {
        std::vector<std::string> out;
        for (const auto& l : r.lines) {
            const auto at = l.find_first_not_of(' ');
            if (at == std::string::npos || l.compare(at, name.size() + 1, name + " ") != 0) continue;
            const auto open = l.find("text(\"");
            if (open != std::string::npos) out.push_back(l.substr(open + 6, l.rfind("\")") - open - 6));
        }
        return out;
    };
    EXPECT_THAT(shown("text_Rifle"), testing::ElementsAre("x 7", "x 6", "x 5", "x 4", "x 0"));
    const std::vector<std::string> bar = shown("crownScore");
    ASSERT_EQ(bar.size(), 5u);
    EXPECT_EQ(bar[3].substr(0, 2), "0/") << "the shown score before the bonus";
    EXPECT_EQ(bar[4].substr(0, 3), "20/");
    std::vector<int> sounds;
    for (const auto& l : r.lines)
        if (l.find(" sound UI_TIMERACE_ENTRYFEE") != std::string::npos)
            sounds.push_back(std::stoi(l.substr(1, l.find(' ') - 1)));
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1] - sounds[0], 18);
}

TEST_F(TestRangeRunTest, AnUnknownSceneIsOneLineAndExitCode2) {
    const RunResult r = Kestrelmark("--scene NoSuchScene --frames 10");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "kestrelmark: no scene named NoSuchScene\n");
    EXPECT_TRUE(r.lines.empty());
}

TEST_F(TestRangeRunTest, TheRangeLoadsAgainWithOneStartUpObject) {
    ASSERT_TRUE(app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1, "TestRange"));
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        if (load) SceneManager::LoadScene("TestRange");
        ASSERT_EQ(app::RunFrames(kReady, 1.0 / 60.0), kReady);
        std::vector<GameObject*> globals;
        GameObject::FindAllWithTag("Global", globals);
        EXPECT_EQ(globals.size(), 1u);
        TestRange* range = SceneManager::FindFirst<TestRange>();
        ASSERT_NE(range, nullptr);
        ASSERT_NE(range->shooter(), nullptr);
        EXPECT_EQ(range->shooter()->Status(), Shoot_Status::Idle);
        EXPECT_TRUE(range->shooter()->VisionOk());
        EXPECT_EQ(CountLog("", LogLevel::Error), 0);
    }
    app::Finish();
}

}  // namespace
}  // namespace km::test
