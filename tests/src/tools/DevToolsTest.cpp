// The developer tools: the log overlay, the capture trigger's socket side, the debug unlocks and
// the group label.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "battle/StaticObjectManager.h"
#include "data/player/Player.h"
#include "data/store/DataCore.h"
#include "engine/core/Trace.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "frame/async/AsyncTask.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/core/Core.h"
#include "frame/res/ResLoaderMgr.h"
#include "services/ads/ContrastTest.h"
#include "src/data/PlayerFixture.h"
#include "support/TextServer.h"
#include "tools/BattleStarter/ABTestSelect.h"
#include "tools/BattleStarter/EditorBattleLevelProxy.h"
#include "tools/BattleStarter/ShowABTestCtrl.h"
#include "tools/Capture/GameVideoReceiver.h"
#include "tools/Capture/SocketEngine.h"
#include "tools/LogOverlay/ShowLog.h"

namespace {

using corvane::ShowLog;
using km::Gui;

// Binary mode keeps line endings as they were written, so callers can compare the file byte for
// byte. A file that cannot be opened reads as an empty string.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Texts(const std::vector<corvane::LogData>& list) {
    std::vector<std::string> out;
    for (const auto& d : list)
        out.push_back(d.output);
    return out;
}

// Collects the captions in the order the controls were drawn in the last GUI pass. Labels and
// scroll views are skipped, so an index here need not match one into LastPass().
std::vector<std::string> Buttons() {
    std::vector<std::string> out;
    for (const km::GuiControl& c : Gui::LastPass())
        if (c.kind == km::GuiControlKind::Button) out.push_back(c.text);
    return out;
}

class DevToolsTest : public corvane::test::PlayerFixture {
protected:
    // The base fixture is set up first, and the scene name is registered before it is loaded.
    // Objects that the tests create then belong to this empty scene.
    void SetUp() override {
        PlayerFixture::SetUp();
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
    }
    ShowLog* MakeOverlay() {
        km::GameObject* go = km::GameObject::Create("ShowLog");
        return go->AddComponent<ShowLog>();
    }
    // The overlay's own file. Tests also write to it before the overlay exists, to play the part
    // of a file left over from an earlier run.
    std::filesystem::path OutLog() const { return TempDir() / "outLog.txt"; }
};

// Entries show up in the overlay's lists at once, but the file is written during a stepped frame.
// That is why each look at the file follows a Step.
TEST_F(DevToolsTest, OnlyErrorsReachTheFileAsMessageAndEmptyStackLine) {
    std::ofstream(OutLog()) << "last run\n";
    ShowLog* log = MakeOverlay();
    km::FrameLoop::Step(1);
    EXPECT_FALSE(std::filesystem::exists(OutLog())) << "the last run's file goes on the first frame";
    // None of these three levels may create the file, even after two frames. They still land in
    // the lists: the warning in its own, the info and debug lines together.
    km::Log::Warning("careful");
    km::Log::Info("plain");
    km::Log::Debug("detail");
    km::FrameLoop::Step(2);
    EXPECT_FALSE(std::filesystem::exists(OutLog()));
    km::Log::Error("boom");
    EXPECT_EQ(Texts(log->errorDatas), std::vector<std::string>{"boom"});
    EXPECT_EQ(log->errorDatas[0].stack, "");
    EXPECT_EQ(Texts(log->warningDatas), std::vector<std::string>{"careful"});
    EXPECT_EQ(Texts(log->logDatas), (std::vector<std::string>{"plain", "detail"}));
    km::FrameLoop::Step(1);
    // The first newline ends the message. The second is the line for the stack, which is empty.
    EXPECT_EQ(Slurp(OutLog()), "boom\n\n");
    // The write queue is static and shared by every ShowLog, so it must be drained once its lines
    // are in the file.
    EXPECT_TRUE(ShowLog::mWriteTxt().empty());

    // After a clean-up, waiting lines wait for the next error; then all go, in order.
    Gui::Press("清理");
    km::FrameLoop::Step(1);
    EXPECT_TRUE(log->errorDatas.empty() && log->warningDatas.empty() && log->logDatas.empty());
    // Puts a line straight into the queue without logging an error. Two frames pass and the file
    // stays as it was, so a queued line alone does not trigger a write.
    ShowLog::mWriteTxt().push_back("waiting");
    km::FrameLoop::Step(2);
    EXPECT_EQ(Slurp(OutLog()), "boom\n\n");
    km::Log::Error("again");
    km::FrameLoop::Step(1);
    // The new text is appended: the old "boom" block stays, then comes the waiting line, then
    // "again" with its empty stack line.
    EXPECT_EQ(Slurp(OutLog()), "boom\n\nwaiting\nagain\n\n");
}

TEST_F(DevToolsTest, TheButtonRowTogglesItsFlagsAndCollapses) {
    ShowLog* log = MakeOverlay();
    km::Log::Warning("careful");
    km::FrameLoop::Step(1);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{">>Debug设置", "清理", "显示log日志:True",
                                                   "显示error日志:True", "显示warning日志:False"}));
    EXPECT_EQ(Gui::LastPass()[4].rect, (km::GuiRect{700, 0, 200, 150}));
    // Press finds the button by its full caption, including the current state, so the text must
    // match what the last pass drew. The click takes effect in the next stepped frame.
    Gui::Press("显示warning日志:False");
    km::FrameLoop::Step(1);
    // One click does two things: it flips the flag and folds the row. The pass that handles the
    // click had begun with the open row, so one more frame is stepped before the collapsed row is
    // checked.
    EXPECT_TRUE(log->showWarning);
    EXPECT_FALSE(log->open);
    km::FrameLoop::Step(1);
    EXPECT_EQ(Buttons(), std::vector<std::string>{">>Debug设置"});
    std::vector<glm::vec4> lists;
    bool warned = false;
    for (const km::GuiControl& c : Gui::LastPass()) {
        if (c.kind == km::GuiControlKind::ScrollView) lists.push_back(c.color);
        if (c.text == "careful") warned = c.color == Gui::kYellow;
    }
    // With all three flags on there are three scroll views, told apart here by colour and order:
    // plain lines white, errors red, warnings yellow.
    EXPECT_EQ(lists, (std::vector<glm::vec4>{Gui::kWhite, Gui::kRed, Gui::kYellow}));
    EXPECT_TRUE(warned);
    Gui::Press(">>Debug设置");
    // The first frame handles the click, and the second draws the row with its five buttons again.
    km::FrameLoop::Step(2);
    EXPECT_EQ(Buttons().size(), 5u);
}

TEST_F(DevToolsTest, AnotherThreadsLinesArriveThroughTheMainThreadQueueInOrder) {
    ShowLog* log = MakeOverlay();
    km::FrameLoop::Step(1);
    // The thread is joined before the list is checked, so all 20 lines have been logged by then.
    // An empty list therefore means they are being held back, not that they are late.
    std::thread([] {
        for (int i = 0; i < 20; ++i)
            km::Log::Warningf("w{}", i);
    }).join();
    EXPECT_TRUE(log->warningDatas.empty()) << "not on the socket thread";
    // Runs the posted steps on this thread, which is what moves the lines into the overlay's list.
    AsyncTask::DrainMainThreadPosts();
    ASSERT_EQ(log->warningDatas.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(log->warningDatas[i].output, "w" + std::to_string(i));
}

TEST_F(DevToolsTest, TheSocketSideDeliversEveryAcceptedNameInOrderAndDropsUnsafeOnes) {
    // The pieces test how lines are cut from the stream: one piece holds two names, and "clip" and
    // "01.mp4" join into one. The literal with the control character is split because "\x01b"
    // would be read as the single hex escape 0x1b.
    km::test::TextServer tool({"a\r\nb\r\n", "clip", "01.mp4\r\n", "\r\n", "../x\r\n",
                               "a\x01"
                               "b\r\n",
                               "..\r\n", "x\\y\r\n", std::string(5000, 'n') + "\r\n", "last\r\n"});
    auto socket = std::make_shared<SocketEngine>();
    std::vector<std::string> names;
    socket->Socket_OnReceive = [&](const std::string& n) { names.push_back(n); };
    // The callback is set before the login, so it is in place when the first line arrives.
    socket->OnLogin(IPEndPoint{"127.0.0.1", tool.Port()});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // "last" serves as the end mark: delivery is in order, so once it is seen the earlier lines
    // have been dealt with. No frames are stepped here, so the loop drains the posts itself, and
    // the deadline keeps a failure from hanging the test.
    while ((names.empty() || names.back() != "last") && std::chrono::steady_clock::now() < end) {
        AsyncTask::DrainMainThreadPosts();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "clip01.mp4", "last"}));
    // The five are the empty line, "../x", the name with the control character, ".." and the name
    // with a backslash. The 5000-character line is counted apart, as an error.
    EXPECT_EQ(CountLog("capture trigger: received line dropped", km::LogLevel::Warning), 5);
    EXPECT_EQ(CountLog("a line over 4096 bytes was dropped", km::LogLevel::Error), 1);
    EXPECT_TRUE(socket->OnSend("Game Video Finished"));
    socket.reset();  // closes and joins
    // Join comes after the socket is closed and before Received() is read, so the text the server
    // collected is complete.
    tool.Join();
    EXPECT_EQ(tool.Received(), "Game Video Finished");
}

// Covers the gap between a line being posted by the socket side and the main thread running the
// post: the engine is destroyed inside that gap.
TEST_F(DevToolsTest, AStepPostedBeforeTheEngineWentDoesNothing) {
    km::test::TextServer tool({"late\r\n"});
    auto socket = std::make_shared<SocketEngine>();
    int calls = 0;
    socket->Socket_OnReceive = [&](const std::string&) { ++calls; };
    socket->OnLogin(IPEndPoint{"127.0.0.1", tool.Port()});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Ends when a line is pending, when the connection has been logged or at the deadline. The
    // sleep that follows leaves time for "late" to arrive and be posted.
    while (socket->Conn->PendingLines() == 0 && std::chrono::steady_clock::now() < end &&
           CountLog("Connect to the Server.") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    socket.reset();
    // Runs whatever is still queued after the engine has gone. The queue must not be drained
    // earlier, or the callback could run while the engine is still there.
    AsyncTask::DrainMainThreadPosts();
    EXPECT_EQ(calls, 0);
}

TEST_F(DevToolsTest, DebugUnlocksOwnFillAndQuitOnlyForRowsThatExist) {
    // Weapon 90 is added with 0 as its last argument, the other two with 1. After GetAllWeapon, 81
    // and 61 are owned and 90 is not.
    AddWeapon(81, 0, 1);
    AddWeapon(90, 0, 0);
    AddWeapon(61, 2, 1);
    auto& mate = Tables().GameMate.emplace_back();
    mate.ID = 1;
    mate.equipments = {11, 12};
    // Comes after the last use of the reference to the first row, since another emplace_back may
    // move the rows.
    Tables().GameMate.emplace_back().ID = 2;  // no pieces
    for (int id : {11, 12}) {
        auto& e = Tables().MateEquipment.emplace_back();
        e.ID = id;
        // Gives the two pieces different limits, 11 - 6 = 5 and 12 - 6 = 6, so a fill that used
        // one limit for both would show.
        e.maxFragmentCount = id - 6;
    }
    Publish();
    ABTestSelect unlocks;
    unlocks.GetAllWeapon();
    corvane::Player& p = corvane::Player::instance();
    EXPECT_TRUE(p.IsWeaponOwn(81));
    EXPECT_TRUE(p.IsWeaponOwn(61));
    EXPECT_FALSE(p.IsWeaponOwn(90));
    EXPECT_FALSE(km::Application::QuitRequested());
    // Mate 2 has a row but no pieces, and mate 3 has no row. Equipment 42 and 43 have no rows
    // either. None of these calls may ask the application to quit.
    for (int missing : {2, 3}) {
        unlocks.UnLockMate(missing);
        unlocks.UnLockEquip(40 + missing, 5);
    }
    EXPECT_FALSE(km::Application::QuitRequested());
    EXPECT_EQ(p.GetEquipmentFragments(11), 0);
    // Fills both pieces of mate 1 up to their own limits and then asks for the quit, which the
    // calls above did not.
    unlocks.UnLockMate(1);
    EXPECT_TRUE(km::Application::QuitRequested());
    EXPECT_EQ(p.GetEquipmentFragments(11), 5);
    EXPECT_EQ(p.GetEquipmentFragments(12), 6);
}

TEST_F(DevToolsTest, ABTestSelectRemovesItselfWhenItStarts) {
    km::GameObject* go = km::GameObject::Create("unlocks");
    go->AddComponent<ABTestSelect>();
    km::FrameLoop::Step(1);
    // The component is gone after one frame, while the object that carried it is still there to be
    // asked.
    EXPECT_EQ(go->GetComponent<ABTestSelect>(), nullptr);
}

TEST_F(DevToolsTest, TheGroupLabelShowsOnceThreeFingersTouchedAndStays) {
    // Runs the same touches twice, first with no stored group (-1) and then with group 8. ResetAll
    // clears the engine in between, so preferences, scene and script are set up anew in each
    // round.
    for (int group : {-1, 8}) {
        ResetAll();
        km::Preferences::Instance().Open(TempDir());
        if (group > 0) km::Preferences::Instance().SetInt(ContrastTest::CONTRAST_TEST_KEY(), group);
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
        auto script =
            km::InputScript::Parse("1 down 0 1 1\n1 down 1 2 2\n3 down 2 3 3\n4 up 0\n4 up 1\n4 up 2\n", "t");
        ASSERT_TRUE(script);
        km::InputScriptPlayer fingers(std::move(*script));
        fingers.AttachToFrameLoop();
        ShowABTestCtrl* ctrl = km::GameObject::Create("ab")->AddComponent<ShowABTestCtrl>();
        // Frames 1 and 2 of the script: fingers 0 and 1 are down, which is one too few.
        km::FrameLoop::Step(2);
        EXPECT_TRUE(Gui::LastPass().empty()) << "two fingers";
        // Frames 3 to 5: the third finger lands in frame 3 and all lift in frame 4. The flag is
        // still set in frame 5, so it does not depend on the fingers staying down.
        km::FrameLoop::Step(3);
        EXPECT_TRUE(ctrl->mShowGui);
        // The gesture sets the flag here as well, but without a stored group nothing is drawn.
        if (group < 0) {
            EXPECT_TRUE(Gui::LastPass().empty()) << "no stored group";
            continue;
        }
        ASSERT_EQ(Gui::LastPass().size(), 1u);
        const km::GuiControl& label = Gui::LastPass()[0];
        EXPECT_EQ(label.kind, km::GuiControlKind::Label);
        EXPECT_EQ(label.text, "version:8");
        EXPECT_EQ(label.rect, (km::GuiRect{0, 0, 200, 100}));
        EXPECT_EQ(label.fontSize, 30);
    }
}

}  // namespace

// ---- the receiver in scenes, and the battle starter's missing rows ----
namespace {

class CaptureSceneTest : public DevToolsTest {
protected:
    void SetUp() override {
        DevToolsTest::SetUp();
        km::SceneManager::Register(GameVideoReceiver::kRecScene, [](km::Scene&) {});
        QelCore::Core::ResLoader = &Qel::Loader::ResLoaderMgr::Instance();
        // Loading Rec replaces the scene in the middle of the receiver's work, so the object that
        // runs the coroutines has to outlive the load.
        km::SceneManager::KeepAcrossLoads(CoroutineProvider::Instance()->GetGameObject());
        km::Trace::Enable([this](std::string_view line) {
            const std::string l(line);
            // Keeps the notification and scene lines and cuts off the text up to the first space,
            // so tests compare just the event, such as "notify free".
            if (l.find(" notify ") != std::string::npos || l.find(" scene ") != std::string::npos)
                trace.push_back(l.substr(l.find(' ') + 1));
        });
    }
    // Steps frames until `count` trace lines were seen (at most `limit` of real time).
    void StepUntil(size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (trace.size() < count && std::chrono::steady_clock::now() < end) {
            km::FrameLoop::Step(1);
            AsyncTask::DrainMainThreadPosts();
            // Frames step as fast as the loop runs, but socket traffic needs real time. The pause
            // gives the other threads a chance to run.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    GameVideoReceiver* MakeReceiver(int port) {
        km::GameObject* go = km::GameObject::Create("VideoReceiver");
        // The receiver must outlive the load it starts, because it announces the name after Rec
        // has been loaded.
        km::SceneManager::KeepAcrossLoads(go);
        auto* r = go->AddComponent<GameVideoReceiver>();
        // Set before a frame is stepped, so the port is known when the component first runs in
        // one.
        r->port = port;
        return r;
    }
    std::vector<std::string> trace;
};

TEST_F(CaptureSceneTest, ANameOutsideRecFreesTheBattleKillsTweensAndAnnouncesItAfterTheLoad) {
    km::test::TextServer tool({"clip01.mp4\r\n"});
    km::GameObject* moving = km::GameObject::Create("moving");
    // At 30 seconds the tween is far longer than the few frames needed here, so a dead handle at
    // the end means it was stopped, not that it ran out.
    km::TweenHandle tween = km::Tweens::Move(moving, {10, 0, 0}, 30.0);
    MakeReceiver(tool.Port());
    StepUntil(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"notify free", "scene Rec", "notify recs clip01.mp4"}));
    EXPECT_FALSE(tween.IsAlive());
}

TEST_F(CaptureSceneTest, InsideRecEachNameIsAnnouncedAtOnceInOrder) {
    km::SceneManager::LoadScene(GameVideoReceiver::kRecScene);
    // Drops the trace line of the load above, so that a further scene load would show up in the
    // comparison.
    trace.clear();
    km::test::TextServer tool({"a\r\nb\r\n"});
    GameVideoReceiver* r = MakeReceiver(tool.Port());
    StepUntil(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"notify recs a", "notify recs b"}));
    EXPECT_EQ(r->videoFileName, "b");
    // The argument does not reach the tool: what is sent is the fixed text checked below.
    r->OnGameVideoFinished("ignored");
    km::GameObject::DestroyImmediate(r->GetGameObject());  // closes and joins
    tool.Join();
    EXPECT_EQ(tool.Received(), "Game Video Finished");
}

TEST_F(CaptureSceneTest, WithoutAToolNothingHappensAndNothingIsRetried) {
    int port = 0;
    {
        // Lives in this block just long enough to yield a port number. Once it is destroyed,
        // nothing is listening there.
        km::test::TextServer gone({}, std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                                  std::chrono::milliseconds(0));
        port = gone.Port();
    }
    GameVideoReceiver* r = MakeReceiver(port);
    // No trace line is expected, so this wait runs to its limit. That limit is kept short at 300
    // ms.
    StepUntil(1, std::chrono::milliseconds(300));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(r->socket->Conn->IsOpen());
    r->OnGameVideoFinished("");  // not connected: nothing
}

TEST_F(DevToolsTest, TheBattleStarterWithAMissingRowLogsOneLineAndStartsNothing) {
    Publish();  // no challenge rows
    QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    // The data is ready but the phase is not finished, and the starter must wait for both. The
    // three frames below therefore log nothing.
    QelCore::Core::DCore->DataReady(true);
    km::GameObject* go = km::GameObject::Create("starter");
    auto* starter = go->AddComponent<corvane::EditorBattleLevelProxy>();
    starter->targetChallengeId = 2;
    km::FrameLoop::Step(3);
    EXPECT_EQ(CountLog("cannot be started"), 0) << "waits for the framework's phase 2";
    QelCore::Core::phase = QelCore::Core::Init_Phase::phase_finish;
    km::FrameLoop::Step(3);
    // Three frames have passed since the phase changed, and the count is still one: the failed
    // start is not tried again in each frame.
    EXPECT_EQ(CountLog("EditorBattleLevelProxy: challenge 2 cannot be started", km::LogLevel::Error), 1);
    EXPECT_FALSE(StaticObjectManager::IsLoading());
}

}  // namespace
