/*
 * Checks that file paths are built from a persistent folder set at run time, and that the device
 * id is the MD5 hex of a GUID kept in id.bin, so the same id comes back after a reset.
 */
#include "data/store/DeviceInfo.h"

#include <gtest/gtest.h>

#include "data/store/UniqueGUID.h"
#include "src/data/DataTestSupport.h"

namespace {

class DeviceInfoTest : public km::test::DataTest {};

TEST_F(DeviceInfoTest, FullPathJoinsThePersistentFolder) {
    EXPECT_EQ(DeviceInfo::PersistRootPath(), TempDir().string());
    EXPECT_EQ(DeviceInfo::PersisitFullPath("salt.bin"), (TempDir() / "salt.bin").string());
    DeviceInfo::SetInstallFolder("/opt/install");
    EXPECT_EQ(DeviceInfo::StreamingPath(), "/opt/install");
    // With the folder cleared, the join adds no separator and the bare file name comes back.
    ResetAll();
    EXPECT_EQ(DeviceInfo::PersistRootPath(), "");
    EXPECT_EQ(DeviceInfo::PersisitFullPath("salt.bin"), "salt.bin");
    EXPECT_EQ(DeviceInfo::StreamingPath(), "");
}

TEST_F(DeviceInfoTest, DeviceIdIsTheMd5OfAStoredGuid) {
    std::string id = DeviceInfo::GUID();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    std::string guid = ReadFile(File("id.bin"));
    ASSERT_EQ(guid.size(), 36u);
    for (size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(guid[dash], '-');
    EXPECT_EQ(UniqueGUID::Md5Hex(guid), id);
    // A new instance reads the same identifier.
    ResetAll();
    // The reset cleared the persistent folder too, so it must be set again before the id is read,
    // or id.bin would not be found.
    DeviceInfo::SetPersistentFolder(TempDir());
    EXPECT_EQ(UniqueGUID::getInstance().getUniqueIdetify(), id);
    EXPECT_EQ(UniqueGUID::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
