// The data manager's loads: the per-frame start-up step and the synchronous load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"
#include "support/EngineTest.h"

namespace {

using corvane::TableData;

// Level 1 (coinsStar1 100), then `more` further levels with long names of their entrance
// animations: enough of them make a file that is mapped and hashed on a spare thread.
std::vector<uint8_t> GoodFile(int more = 0) {
    tabfile::DataWriter w;
    corvane::LevelDefine level;
    level.ID = 1;
    level.coinsStar1 = 100;
    TableData::SerializeRow(level, w);
    // Ids run from 2 to more + 1, so the file holds more + 1 levels and keys stay unique; with
    // more at 0 the loop is skipped.
    for (int id = 2; id <= more + 1; ++id) {
        level.ID = id;
        level.attendAnims = {"Attend_" + std::to_string(id) + std::string(200, 'a')};
        TableData::SerializeRow(level, w);
    }
    return w.File(TableData::GetBuildID());
}

// At over 200 bytes of text per level this gives more than 200,000 bytes, which
// LoadPublishesTheTableSetInOneStep checks against both size limits.
constexpr int kLarge = 1000;  // further levels of a large file

// A request that finishes after `frames` polls.
class SlowRequest : public TableFileRequest {
public:
    SlowRequest(int frames, std::vector<uint8_t> bytes, std::string error)
        : frames_(frames), bytes_(std::move(bytes)), error_(std::move(error)) {}
    bool IsDone() const override { return polls_ >= frames_; }
    // Asking for progress is what moves the request on, hence the mutable counter: IsDone turns
    // true only after enough calls here. The divisor is frames_ + 1, so three frames report 1/4,
    // 2/4 and 3/4 and stay below 1.
    float Progress() const override { return static_cast<float>(++polls_) / static_cast<float>(frames_ + 1); }
    std::string Error() const override { return error_; }
    // The bytes are moved out, so they can be taken once.
    TableBytes TakeBytes() override { return std::move(bytes_); }

private:
    int frames_;
    mutable int polls_ = 0;
    std::vector<uint8_t> bytes_;
    std::string error_;
};

// Points the manager at a temporary folder and gives the tests a way to place a table file there
// and step a load to its end.
class DataManagerTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DataManager::Instance().SetPersistRoot(TempDir());
    }
    // Must match the manager's DefaultPath plus the file name, or the loads would not find what
    // WriteTable wrote.
    std::filesystem::path TablePath() const { return TempDir() / "ReadWritePath/Config/TableData.bin"; }
    void WriteTable(const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(TablePath().parent_path());
        std::ofstream out(TablePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs a load to its end; the completion's result, or none when it was never called.
    std::optional<bool> RunLoad(int* steps = nullptr) {
        // Stays empty until the completion runs, which keeps "not called" apart from "called with
        // false".
        std::optional<bool> outcome;
        int calls = 0;
        auto load = DataManager::Instance().GetTableData([&](bool ok) {
            outcome = ok;
            ++calls;
        });
        int n = 0;
        // The limit of 100 ends the loop for a load that does not finish. n counts only the
        // unfinished steps, so the finishing one is added when steps is reported.
        while (!load->Step() && n < 100)
            ++n;
        EXPECT_TRUE(load->Step());  // stepping a finished load does nothing more
        EXPECT_EQ(calls, outcome ? 1 : 0);
        if (steps) *steps = n + 1;
        return outcome;
    }
};

TEST_F(DataManagerTest, LoadPublishesTheTableSetInOneStep) {
    for (const int more : {0, kLarge}) {
        SCOPED_TRACE(more);
        const std::vector<uint8_t> file = GoodFile(more);
        ASSERT_EQ(file.size() >= TableBytes::kMapFrom, more > 0);
        // The spare 100 bytes matter to the failure cases: a large file cut by 100 bytes must
        // still be big enough for the spare thread.
        ASSERT_EQ(file.size() >= DataManager::kSpareThreadFrom + 100, more > 0);
        WriteTable(file);
        auto& manager = DataManager::Instance();
        EXPECT_EQ(manager.DefaultPath(), TempDir() / "ReadWritePath/Config/");
        int steps = 0;
        EXPECT_EQ(RunLoad(&steps), true);
        // Even the large file finishes in a single step, so the work on the spare thread is waited
        // for within it.
        EXPECT_EQ(steps, 1);
        ASSERT_NE(manager.csvData, nullptr);
        EXPECT_EQ(manager.csvData->Level.size(), static_cast<size_t>(more + 1));
        EXPECT_EQ(manager.csvData->GetLevelByID(1)->coinsStar1, 100);
        EXPECT_FLOAT_EQ(manager.downloadProgress, 1.0f);
        EXPECT_TRUE(LogLines().empty());
    }
}

// A failed load never publishes what it read: a failed header or digest check withdraws the
// published set, any other failure leaves it as it was.
TEST_F(DataManagerTest, EveryFailedLoadLogsOneLineAndPublishesNothing) {
    const std::vector<uint8_t> good = GoodFile();
    const std::vector<uint8_t> large = GoodFile(kLarge);
    std::vector<uint8_t> badDigest = good;
    // One flipped bit in the last byte leaves the length and header as they were, so only the
    // digest can tell.
    badDigest.back() ^= 0x10;
    std::vector<uint8_t> largeBadDigest = large;
    largeBadDigest[large.size() / 2] ^= 0x10;
    // Writes levels 1 to more + 1 and then level 1 again; duplicate(0) is thus two rows with the
    // same key. The file is built the normal way, so its digest is right and the fault shows up
    // only when rows are read.
    const auto duplicate = [](int more) {
        tabfile::DataWriter w;
        corvane::LevelDefine level;
        for (int id = 1; id <= more + 1; ++id) {
            level.ID = id;
            level.attendAnims = {std::string(200, 'a')};
            TableData::SerializeRow(level, w);
        }
        level.ID = 1;
        TableData::SerializeRow(level, w);
        return w.File(TableData::GetBuildID());
    };
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> file;  // none: no file
        const char* line;
        // A load that gets as far as a failed check ends at 1.0; one that fails otherwise stays at
        // 0.9, the share given to fetching the file.
        float progress;
        bool keepsPublished;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, "Datamanager GetTableData:cannot read", 0.9f, true},
        {"header check", badDigest, "combine file crack!", 1.0f, false},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 20), "Out of struct bound", 0.9f,
         true},
        {"duplicate key", duplicate(0), "duplicate key 1 in table Level", 0.9f, true},
        {"large: digest check", largeBadDigest, "combine file crack!", 1.0f, false},
        {"large: cut short in the body", std::vector<uint8_t>(large.begin(), large.end() - 100),
         "combine file crack!", 1.0f, false},
        {"large: duplicate key", duplicate(kLarge), "duplicate key 1 in table Level", 0.9f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        ClearLog();
        auto& manager = DataManager::Instance();
        manager.SetPersistRoot(TempDir());
        // An empty set stands in for an earlier successful load, so the case can tell whether it
        // was kept or withdrawn.
        manager.csvData = std::make_unique<TableData>();
        // Kept only to compare addresses: after a withdrawn set it points to a destroyed object
        // and must not be dereferenced.
        const TableData* published = manager.csvData.get();
        std::filesystem::remove(TablePath());
        if (c.file) WriteTable(*c.file);
        EXPECT_EQ(RunLoad(), false);
        EXPECT_EQ(manager.csvData.get(), c.keepsPublished ? published : nullptr);
        EXPECT_FLOAT_EQ(manager.downloadProgress, c.progress);
        ASSERT_EQ(LogLines().size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test and the line
        // may go on with details.
        EXPECT_EQ(LogLines()[0].text.rfind(c.line, 0), 0u) << LogLines()[0].text;
        EXPECT_EQ(LogLines()[0].level, km::LogLevel::Error);
    }
}

TEST_F(DataManagerTest, SlowRequestReportsProgressEveryFrame) {
    auto& manager = DataManager::Instance();
    std::string error;
    // The opener holds error by reference and copies its value when a file is opened, so changing
    // the variable later makes the second load fail without a new opener.
    manager.SetFileOpener([&](const std::filesystem::path& path) {
        EXPECT_EQ(path, TablePath());
        return std::make_unique<SlowRequest>(3, GoodFile(), error);
    });
    bool done = false;
    auto load = manager.GetTableData([&](bool ok) { done = ok; });
    EXPECT_EQ(load->GetState(), TableLoad::State::NotStarted);
    std::vector<float> progress;
    while (!load->Step())
        progress.push_back(manager.downloadProgress);
    // Three steps end unfinished and the fourth completes the load, so three values are collected.
    ASSERT_EQ(progress.size(), 3u);
    // The request's own progress is scaled by 0.9: 1/4 becomes 0.225, and 3/4 becomes 0.675.
    EXPECT_FLOAT_EQ(progress[0], 0.25f * 0.9f);
    EXPECT_FLOAT_EQ(progress[2], 0.75f * 0.9f);
    EXPECT_TRUE(done);
    EXPECT_EQ(load->GetState(), TableLoad::State::Finished);
    EXPECT_NE(manager.csvData, nullptr);

    error = "connection refused";
    bool failed = true;
    auto second = manager.GetTableData([&](bool ok) { failed = !ok; });
    while (!second->Step()) {
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(CountLog("Datamanager GetTableData:connection refused"), 1);
    EXPECT_NE(manager.csvData, nullptr);  // a failed request leaves the published set alone
}

TEST_F(DataManagerTest, LoadWithoutCompletionStillFinishes) {
    WriteTable(GoodFile());
    // The completion is optional; the result can still be read from Succeeded.
    auto load = DataManager::Instance().GetTableData(nullptr);
    EXPECT_TRUE(load->Step());
    EXPECT_TRUE(load->Succeeded());
}

TEST_F(DataManagerTest, InitDataLoadsSynchronously) {
    auto& manager = DataManager::Instance();
    EXPECT_FALSE(manager.InitData());
    EXPECT_EQ(CountLog("Datamanager InitData:cannot read"), 1);
    EXPECT_EQ(manager.csvData, nullptr);

    WriteTable(GoodFile());
    EXPECT_TRUE(manager.InitData());
    ASSERT_NE(manager.csvData, nullptr);
    EXPECT_NE(manager.csvData->GetLevelByID(1), nullptr);

    std::filesystem::remove(TablePath());
    EXPECT_FALSE(manager.InitData());  // a missing file leaves the published set as it was
    EXPECT_NE(manager.csvData, nullptr);

    std::vector<uint8_t> bad = GoodFile();
    // Spoiling the first byte fails the file's check, and unlike a missing file this withdraws the
    // published set.
    bad[0] = 9;
    WriteTable(bad);
    EXPECT_FALSE(manager.InitData());
    EXPECT_EQ(manager.csvData, nullptr);

    // The spoiled file is still in place; this call hands the failure back as text in its result.
    EXPECT_NE(manager.LoadDataByFile("TableData.bin").error, "");
}

}  // namespace
