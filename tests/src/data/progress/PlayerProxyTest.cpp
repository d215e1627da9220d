#include "data/progress/PlayerProxy.h"
#include "localsdk/LocalSdk.h"

#include <gtest/gtest.h>

#include "support/Gate.h"

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "data/crypto/Salt.h"
#include "data/store/LocalIOManager.h"
#include "data/store/SaveCheck.h"
#include "engine/core/Trace.h"
#include "frame/async/AsyncTask.h"
#include "src/data/DataTestSupport.h"

namespace {

using Qel::Data::LocalUserData;
using Qel::Data::PlayerProxy;
using Qel::Data::PlayerShootParam;
using Json = nlohmann::ordered_json;

using km::test::Gate;

class PlayerProxyTest : public km::test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Analytics reach the trace through the local SDK.
        localsdk::LocalSdk::Install({});
        km::Trace::Enable([this](std::string_view line) {
            std::lock_guard l(traceMutex_);
            if (line.find(" save usr.bin") != std::string_view::npos) ++writes_;
            if (line.find(" analytics ") != std::string_view::npos) analytics_.emplace_back(line);
        });
    }

    static void Play(PlayerProxy& p, int level, ShootPhase phase, WinOrLose result = WinOrLose::Win,
                     GameType type = GameType::TargetPractice) {
        p.create(1, 2, 3, 4, level, Hand::RightHand, GameMode::Play, type, 0);
        PlayerShootParam s;
        s.winLose = result;
        s.phase = phase;
        p.shootParam(s);
        p.changeParam(type);
    }

    Json Stored() const { return Json::parse(DecryptedUsr()); }
    static Json Medals(std::initializer_list<std::pair<int, int>> m) {
        Json a = Json::array();
        for (auto [id, medal] : m)
            a.push_back(Json{{"ID", id}, {"Medal", medal}});
        return a;
    }
    // Writes a record the way the game does, under this folder's salt.
    void Seed(int level, std::vector<Qel::Data::MedalData> medals = {}) {
        LocalUserData d;
        d.user.level = level;
        d.user.levelMedal = std::move(medals);
        ASSERT_TRUE(
            Qel::Data::LocalIOManager::getInstance(TempDir().string())->WriteToLocalFileSystem(&d, true));
    }
    int Writes() {
        std::lock_guard l(traceMutex_);
        return writes_;
    }

    std::vector<std::string> Analytics() {
        std::lock_guard l(traceMutex_);
        return analytics_;
    }

    std::mutex traceMutex_;
    int writes_ = 0;
    std::vector<std::string> analytics_;
};

TEST_F(PlayerProxyTest, FirstStartGivesAFreshRecordAndNotesTheMissingFileOnce) {
    PlayerProxy p;
    EXPECT_EQ(p.maxlevel(), 0);
    EXPECT_EQ(p.getMedal(1), ShootPhase::None);
    EXPECT_EQ(p.curHand(), Hand::RightHand);
    // A missing record is the normal first start: an info line, not an error.
    EXPECT_EQ(CountLog("usr.bin", km::LogLevel::Info), 1);
    EXPECT_EQ(CountLog("usr.bin", km::LogLevel::Error), 0);
    EXPECT_FALSE(p.IsDirty());
    // Nothing changed: the completion runs at once, here, and nothing is written.
    std::thread::id ranOn;
    p.asyncSave([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(std::filesystem::exists(File("usr.bin")));
}

TEST_F(PlayerProxyTest, WinningLevel7WithGoldAfterBest6StoresLevelAndMedal) {
    Seed(6, {{6, 3}});
    PlayerProxy p;
    ASSERT_EQ(p.maxlevel(), 6);
    Play(p, 7, ShootPhase::Gold);
    EXPECT_EQ(p.maxlevel(), 7);
    EXPECT_EQ(p.getMedal(7), ShootPhase::Gold);
    EXPECT_EQ(p.shootParam().phase, ShootPhase::None);
    // The new best level goes to analytics.
    EXPECT_EQ(Analytics(), std::vector<std::string>{"f0 analytics logLevel 7"});
    ASSERT_TRUE(p.WaitSavesForTests());
    Json u = Stored()["user"];
    EXPECT_EQ(u["level"], 7);
    EXPECT_EQ(u["levelMedal"], Medals({{6, 3}, {7, 4}}));
    EXPECT_FALSE(p.IsDirty());
}

TEST_F(PlayerProxyTest, OnlyARaisedLevelOrABetterMedalSaves) {
    Seed(6, {{3, 4}});
    PlayerProxy p;
    // Replay below the best level with a worse medal: nothing saved, phase cleared.
    Play(p, 3, ShootPhase::Silver);
    EXPECT_EQ(p.shootParam().phase, ShootPhase::None);
    EXPECT_EQ(p.getMedal(3), ShootPhase::Gold);
    // A fail: only the phase is cleared.
    Play(p, 9, ShootPhase::Gold, WinOrLose::Lose);
    EXPECT_EQ(p.shootParam().phase, ShootPhase::None);
    EXPECT_EQ(p.maxlevel(), 6);
    ASSERT_TRUE(p.WaitSavesForTests());
    EXPECT_EQ(Writes(), 0);
    // The same win in actual combat: no raise, and a level without medal gets None (0), saved.
    Play(p, 8, ShootPhase::Gold, WinOrLose::Win, GameType::ActualCombat);
    EXPECT_EQ(p.maxlevel(), 6);
    ASSERT_TRUE(p.WaitSavesForTests());
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(Stored()["user"]["levelMedal"], Medals({{3, 4}, {8, 0}}));
    EXPECT_TRUE(Analytics().empty()) << "no raised best level, no level event";
}

TEST_F(PlayerProxyTest, SavesAskedForWhileTheWorkerIsBusyAreCoalescedNotLost) {
    PlayerProxy p;
    Gate gate;
    ASSERT_TRUE(AsyncTask::Instance().RunAsync([&] { gate.Hold(); }));
    gate.WaitEntered();
    std::vector<std::string> done;  // what each completion found in the file
    Play(p, 7, ShootPhase::Gold);
    p.MuteType(3);
    p.asyncSave([&] { done.push_back("first " + DecryptedUsr()); });
    p.asyncSave([&] { done.push_back("second"); });
    EXPECT_FALSE(std::filesystem::exists(File("usr.bin")));
    gate.Open();
    ASSERT_TRUE(p.WaitSavesForTests());
    EXPECT_EQ(Writes(), 1);  // the newest snapshot covers all three requests
    Json u = Stored()["user"];
    EXPECT_EQ(u["level"], 7);
    EXPECT_EQ(u["mute"], 3);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0], "first " + DecryptedUsr());
    EXPECT_EQ(done[1], "second");
}

TEST_F(PlayerProxyTest, SaveAskedForDuringAWriteIsWrittenAfterItThenItsCompletionRuns) {
    PlayerProxy p;
    Gate gate;
    std::vector<int> order;
    p.MuteType(1);
    p.asyncSave([&] {
        order.push_back(1);
        gate.Hold();  // the worker is inside the first request's completion
    });
    gate.WaitEntered();
    EXPECT_EQ(Stored()["user"]["mute"], 1);
    p.MuteType(2);
    p.asyncSave([&] { order.push_back(Stored()["user"]["mute"].get<int>() == 2 ? 2 : -2); });
    gate.Open();
    ASSERT_TRUE(p.WaitSavesForTests());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(Writes(), 2);
}

TEST_F(PlayerProxyTest, TheSnapshotIsTakenWhenTheSaveIsAsked) {
    PlayerProxy p;
    Gate gate;
    ASSERT_TRUE(AsyncTask::Instance().RunAsync([&] { gate.Hold(); }));
    gate.WaitEntered();
    Play(p, 7, ShootPhase::Gold);
    p.MuteType(2);  // changed after the request, not saved by it
    gate.Open();
    ASSERT_TRUE(p.WaitSavesForTests());
    EXPECT_EQ(Stored()["user"]["mute"], 0);
    EXPECT_TRUE(p.IsDirty());
    p.asyncSave(nullptr);
    ASSERT_TRUE(p.WaitSavesForTests());
    EXPECT_EQ(Stored()["user"]["mute"], 2);
    EXPECT_FALSE(p.IsDirty());
}

TEST_F(PlayerProxyTest, AFailedWriteKeepsTheRecordDirtyAndTheNextSaveWritesIt) {
    PlayerProxy p;
    std::filesystem::create_directory(File("usr.bin.tmp"));  // the write cannot create its file
    Play(p, 7, ShootPhase::Gold);
    ASSERT_TRUE(p.WaitSavesForTests());
    EXPECT_FALSE(std::filesystem::exists(File("usr.bin")));
    EXPECT_EQ(CountLog("SharedPrefs.saveValue", km::LogLevel::Error), 1);
    EXPECT_TRUE(p.IsDirty());
    p.MuteType(1);
    bool ran = false;
    p.asyncSave([&] { ran = true; });  // still failing: the completion runs, the record stays dirty
    ASSERT_TRUE(p.WaitSavesForTests());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(p.IsDirty());

    std::filesystem::remove(File("usr.bin.tmp"));
    p.asyncSave(nullptr);
    ASSERT_TRUE(p.WaitSavesForTests());
    Json u = Stored()["user"];
    EXPECT_EQ(u["level"], 7);
    EXPECT_EQ(u["mute"], 1);
    EXPECT_EQ(u["levelMedal"], Medals({{7, 4}}));
    EXPECT_FALSE(p.IsDirty());
}

TEST_F(PlayerProxyTest, AnUnusableFileIsMovedAsideWithOneErrorLine) {
    Seed(5);
    std::string good = ReadFile(File("usr.bin"));
    // One flipped bit in the IV: the bytes still decrypt (the encryption has no integrity of its
    // own) and parse, with the first key of the record renamed.
    Crypto::Bytes raw;
    ASSERT_TRUE(Crypto::Base64Decode(good, raw));
    raw[4 + 13] ^= 1;
    const std::string flipped = Crypto::Base64Encode(raw.data(), raw.size());
    ASSERT_NE(Crypto::DecryptStringAES(flipped, "QUARTZMINK", salt().getSalt()).text.find("\"mutd\""),
              std::string::npos);
    struct Case {
        std::string content;
        bool checkAccepts;  // a check that lists the content is written beside it
        const char* cause;
        const char* asideName;
    };
    for (const Case& c : {Case{flipped, false, "fails its check", "usr.bin.bad"},
                          Case{good.substr(0, good.size() / 2), false, "fails its check", "usr.bin.bad.1"},
                          Case{good.substr(0, good.size() / 2), true, "does not decrypt", "usr.bin.bad.2"},
                          Case{Crypto::EncryptStringAES("{\"user\":", "QUARTZMINK").text, true,
                               "expected JSON", "usr.bin.bad.3"}}) {
        SCOPED_TRACE(c.asideName);
        WriteFile(File("usr.bin"), c.content);
        if (c.checkAccepts) WriteFile(File("usr.bin.check"), Qel::Data::SaveCheck::Text({c.content}));
        ClearLog();
        PlayerProxy p;
        EXPECT_EQ(p.maxlevel(), 0);
        ASSERT_EQ(CountLog("", km::LogLevel::Warning), 1);
        EXPECT_EQ(CountLog(c.cause, km::LogLevel::Error), 1);
        EXPECT_EQ(CountLog(std::string("moved aside to ") + c.asideName, km::LogLevel::Error), 1);
        EXPECT_EQ(ReadFile(File(c.asideName)), c.content);
        EXPECT_FALSE(std::filesystem::exists(File("usr.bin")));
        // The next save writes a new file, which passes, and leaves the moved one alone.
        Play(p, 1, ShootPhase::Copper);
        ASSERT_TRUE(p.WaitSavesForTests());
        EXPECT_EQ(Stored()["user"]["level"], 1);
        EXPECT_EQ(ReadFile(File(c.asideName)), c.content);
        ClearLog();
        EXPECT_EQ(PlayerProxy().maxlevel(), 1);
        EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);
        // Back to the damaged state of the next case.
        Seed(5);
    }
}

TEST_F(PlayerProxyTest, AFileUnderTheDefaultSaltIsReadAndSavedUnderTheFileSalt) {
    std::vector<uint8_t> fileSalt = salt().getSalt();
    LocalUserData d;
    d.user.level = 9;
    WriteFile(File("usr.bin"),
              Crypto::EncryptStringAES(d.ToJson(), "QUARTZMINK", Crypto::DefaultSalt()).text);
    PlayerProxy p;
    EXPECT_EQ(p.maxlevel(), 9);
    EXPECT_EQ(CountLog("default salt", km::LogLevel::Warning), 1);
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
    EXPECT_EQ(Stored()["user"]["level"], 9);  // now readable with salt.bin
    EXPECT_EQ(Crypto::Salt(), fileSalt);
}

TEST_F(PlayerProxyTest, MedalsKeepTheirOrderThroughARoundTrip) {
    // A later duplicate replaces the value and keeps the first position.
    Seed(10, {{5, 2}, {1, 4}, {3, 3}, {1, 5}});
    {
        PlayerProxy p;
        std::vector<int> ids;
        for (const auto& m : p.GetLevelMedal())
            ids.push_back(m.ID);
        EXPECT_EQ(ids, (std::vector<int>{5, 1, 3}));
        EXPECT_EQ(p.getMedal(1), ShootPhase::Crown);
        Play(p, 2, ShootPhase::Silver);  // a new level goes last
        Play(p, 5, ShootPhase::Gold);    // an improved one keeps its place
    }
    EXPECT_EQ(Stored()["user"]["levelMedal"], Medals({{5, 4}, {1, 5}, {3, 3}, {2, 3}}));
    PlayerProxy again;
    std::vector<std::pair<int, int>> read;
    for (const auto& m : again.GetLevelMedal())
        read.emplace_back(m.ID, m.Medal);
    EXPECT_EQ(read, (std::vector<std::pair<int, int>>{{5, 4}, {1, 5}, {3, 3}, {2, 3}}));
}

TEST_F(PlayerProxyTest, TheQuitCompletionEndsTheWorkerAfterTheSaveAndLaterSavesStillWrite) {
    PlayerProxy p;
    p.MuteType(2);
    p.asyncSave([] { AsyncTask::Instance().Quit(); });
    ASSERT_TRUE(AsyncTask::Instance().Join());
    EXPECT_EQ(Stored()["user"]["mute"], 2);
    // With the worker gone the save is written on the calling thread.
    Play(p, 4, ShootPhase::Gold);
    EXPECT_EQ(Stored()["user"]["level"], 4);
    EXPECT_FALSE(p.IsDirty());
}

}  // namespace
