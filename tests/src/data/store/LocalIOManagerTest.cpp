/*
 * Writes and reads records through the shared manager, which picks the folder from the record's
 * KindOfRelevant and the file name from its localFileName. The folder passed to the first
 * getInstance call stays in force for later callers. A write also stores the full path it used in
 * the record's Path.
 */
#include "data/store/LocalIOManager.h"

#include <gtest/gtest.h>

#include "data/store/LocalUserData.h"
#include "src/data/DataTestSupport.h"

namespace {

using Qel::Data::DataObject;
using Qel::Data::LocalIOManager;
using Qel::Data::LocalUserData;

// An account-relevant file (the account folder is never set).
class AccountData : public LocalUserData {
public:
    Relevant KindOfRelevant() const override { return Relevant::AccountRelevant; }
    std::string localFileName() const override { return "htn.bin"; }
};

class LocalIOManagerTest : public km::test::DataTest {};

TEST_F(LocalIOManagerTest, FirstFolderWinsAndDeviceFilesGoThere) {
    auto a = LocalIOManager::getInstance(TempDir().string());
    auto b = LocalIOManager::getInstance("/elsewhere");
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->NonAccountFolder(), TempDir().string());

    LocalUserData d;
    d.user.level = 5;
    ASSERT_TRUE(a->WriteToLocalFileSystem(&d, DataObject::AES_ENCRYPT));
    EXPECT_EQ(d.Path, File("usr.bin").string());
    // The temporary record only tells the manager which type and file to read; the loaded values
    // arrive in a new object.
    auto back = a->ReadFromLocalFileSystem(LocalUserData(), DataObject::AES_ENCRYPT);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<LocalUserData&>(*back).user.level, 5);
    EXPECT_FALSE(a->WriteToLocalFileSystem(nullptr, true));
}

TEST_F(LocalIOManagerTest, AccountFilesHaveNoFolderAndFail) {
    auto io = LocalIOManager::getInstance(TempDir().string());
    AccountData d;
    EXPECT_FALSE(io->WriteToLocalFileSystem(&d, true));
    EXPECT_EQ(io->ReadFromLocalFileSystem(AccountData(), true), nullptr);
    EXPECT_FALSE(std::filesystem::exists(File("htn.bin")));
    // An empty folder joined with the name would give a relative path, so the working directory is
    // checked as well.
    EXPECT_FALSE(std::filesystem::exists("htn.bin"));
}

}  // namespace
