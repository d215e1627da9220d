// The per-action sequence numbers and their file "htn.bin".
#include "services/net/network/HttpData_Completeness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/store/LocalIOManager.h"
#include "services/net/network/HttpDataMgr.h"
#include "services/net/network/HttpRequest.h"
#include "src/data/DataTestSupport.h"

namespace {

using Qel::Data::LocalIOManager;
using Qel::Network::HttpData_Completeness;
using Qel::Network::HttpDataMgr;
using Qel::Network::HttpDataNoElement;
using Qel::Network::HttpRequest;
using Qel::Network::HttpRequestNo;
using Numbers = std::map<int32_t, int32_t>;

// Covers the counters that number requests by action: they are loaded when the store is built,
// changed in memory and written back on save. A second store built on the same folder shows what
// really reached the file. The account path must be set before a store is built, because the file
// lives under it.
class HttpNumbersTest : public km::test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        io_ = LocalIOManager::getInstance(TempDir().string());
        io_->AccountPath(TempDir().string());
    }
    std::shared_ptr<LocalIOManager> io_;
    const HttpRequest common_{HttpRequestNo::Common_Http_Request, 1, "p", ""};
    const HttpRequest control_{HttpRequestNo::Internal_Control, 1, "p", ""};
};

TEST_F(HttpNumbersTest, ANewActionStartsAtOneAndCountsModulo9999) {
    HttpData_Completeness numbers(io_);
    EXPECT_EQ(numbers.getHttpRequestNo(common_), 1);
    // The read above already stored 1 for this action, so this step gives 2. Without that read, as
    // for control_ below, the first increment gives 1.
    numbers.incHttpRequestNo(common_);
    EXPECT_EQ(numbers.getHttpRequestNo(common_), 2);
    numbers.incHttpRequestNo(control_);
    EXPECT_EQ(numbers.getHttpRequestNo(control_), 1) << "an increment of none stores 1";

    // Starts next to the wrap: 9998 + 1 = 9999, which modulo 9999 is 0, and the next step gives 1.
    // So 0 appears after a wrap but not for a new action.
    ASSERT_TRUE(HttpDataMgr::save(*io_, {{9998, 1}}));
    HttpData_Completeness loaded(io_);
    EXPECT_EQ(loaded.getHttpRequestNo(common_), 9998);
    loaded.incHttpRequestNo(common_);
    EXPECT_EQ(loaded.getHttpRequestNo(common_), 0);
    loaded.incHttpRequestNo(common_);
    EXPECT_EQ(loaded.getHttpRequestNo(common_), 1);

    // The query carries the stored number.
    EXPECT_NE(common_.toJson(&loaded).find("&no=1&"), std::string::npos);
}

TEST_F(HttpNumbersTest, NumbersReachTheFileOnlyOnASaveAndComeBackEncrypted) {
    HttpData_Completeness numbers(io_);
    numbers.getHttpRequestNo(common_);
    numbers.incHttpRequestNo(common_);
    // Reading a number is enough to create its entry, which is why action -1 is in the file with
    // 1.
    numbers.getHttpRequestNo(control_);
    EXPECT_FALSE(std::filesystem::exists(File("htn.bin"))) << "nothing is written before a save";
    ASSERT_TRUE(numbers.save());

    const std::string bytes = ReadFile(File("htn.bin"));
    EXPECT_EQ(bytes.find("httpNo"), std::string::npos) << "not plain JSON";
    EXPECT_NE(bytes.front(), '{');
    // A new store reads the file afresh: -1 was only read and holds 1, while 1 was read and raised
    // once and holds 2.
    EXPECT_EQ(HttpData_Completeness(io_).HttpDataNo(), (Numbers{{-1, 1}, {1, 2}}));

    // Empties the numbers in memory only. The file keeps them until a later save, so a new store
    // would bring them back.
    numbers.OnUnregister({});
    EXPECT_TRUE(numbers.HttpDataNo().empty());
    EXPECT_EQ(HttpData_Completeness(io_).HttpDataNo(), (Numbers{{-1, 1}, {1, 2}})) << "forgotten unsaved";
}

TEST_F(HttpNumbersTest, AMissingFileGivesNoneQuietlyADamagedOneWithOneLine) {
    EXPECT_TRUE(HttpData_Completeness(io_).HttpDataNo().empty());
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);

    ASSERT_TRUE(HttpDataMgr::save(*io_, {{5, 1}}));
    std::string bytes = ReadFile(File("htn.bin"));
    // Flips a single bit in the middle and keeps the length, so the damage has to be noticed from
    // the content.
    bytes[bytes.size() / 2] ^= 0x20;
    WriteFile(File("htn.bin"), bytes);
    ClearLog();
    EXPECT_TRUE(HttpData_Completeness(io_).HttpDataNo().empty());
    EXPECT_EQ(CountLog("HttpDataMgr.load", km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 1);
    // Loading must not replace or delete a file it cannot read.
    EXPECT_EQ(ReadFile(File("htn.bin")), bytes) << "the damaged file is left as it is";
}

TEST_F(HttpNumbersTest, WithoutAnAccountFolderNothingIsReadOrWritten) {
    // Built directly and given no account path, unlike io_. The store's constructor already tries
    // to load, so the error line is there before any other call.
    auto io = std::make_shared<LocalIOManager>(TempDir().string());
    HttpData_Completeness numbers(io);
    EXPECT_EQ(CountLog("no folder for htn.bin", km::LogLevel::Error), 1);
    // Numbering still works in memory, so the failed save below is not for want of something to
    // write.
    numbers.getHttpRequestNo(common_);
    EXPECT_FALSE(numbers.save());
    EXPECT_FALSE(std::filesystem::exists(File("htn.bin")));
}

}  // namespace
