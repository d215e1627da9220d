/*
 * Checks which models a DataCore builds and how it hands them out by type. The shared instance
 * must hold a single PlayerProxy from the start, while its ready flag and version object appear
 * only after their own calls. A second core is built from a handmade list whose factories count
 * their runs, which shows that the FromNetwork mark decides whether a factory is used.
 */
#include "data/store/DataCore.h"

#include <gtest/gtest.h>

#include "data/progress/PlayerProxy.h"
#include "src/data/DataTestSupport.h"

namespace {

using Qel::Data::DataCore;
using Qel::Data::DataSource;
using Qel::Data::IModelNetwork;
using Qel::Data::ModelType;
using Qel::Data::PlayerProxy;

struct LocalModel : IModelNetwork {};
struct Unmarked : IModelNetwork {};

class DataCoreTest : public km::test::DataTest {};

TEST_F(DataCoreTest, HoldsOneLevelRecordLoadedAtConstruction) {
    DataCore& core = DataCore::Instance();
    PlayerProxy* p = core.getNetworkProxy<PlayerProxy>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(core.getNetworkProxy<PlayerProxy>(), p);
    EXPECT_EQ(core.getNetworkProxy<LocalModel>(), nullptr);
    // Config models are looked up apart from network ones, so a type held as a network model is
    // not found here.
    EXPECT_EQ(core.getConfigProxy<PlayerProxy>(DataSource::FromLocal), nullptr);
    EXPECT_EQ(core.IIModelNetwork().size(), 1u);
    EXPECT_EQ(core.ioMgr().NonAccountFolder(), TempDir().string());
    EXPECT_FALSE(core.DataReady());
    core.ReadLocalFile();
    EXPECT_TRUE(core.DataReady());
    EXPECT_EQ(core.abVer(), nullptr);
    core.CreateABVersion();
    ASSERT_NE(core.abVer(), nullptr);
    EXPECT_EQ(core.abVer()->kindOfVersion(), 0);
    // The salt exists from the moment the data core does.
    EXPECT_EQ(std::filesystem::file_size(File("salt.bin")), 14u);
}

TEST_F(DataCoreTest, OnlyTypesMarkedFromNetworkBecomeModels) {
    // Raised by the two factories that must not run, so it has to stay 0.
    int made = 0;
    std::vector<ModelType> found = {
        {typeid(Unmarked), "Qel.Data.Unmarked", std::nullopt,
         [&] {
             ++made;
             return std::make_unique<Unmarked>();
         }},
        {typeid(LocalModel), "Qel.Data.LocalModel", DataSource::FromLocal,
         [&] {
             ++made;
             return std::make_unique<LocalModel>();
         }},
        {typeid(IModelNetwork), "Qel.Data.NullModel", DataSource::FromNetwork, [] { return nullptr; }},
    };
    DataCore core(found);
    EXPECT_EQ(made, 0);
    // The marked factory returns null, yet its entry is counted; looking the type up then gives
    // null.
    EXPECT_EQ(core.IIModelNetwork().size(), 1u);
    EXPECT_EQ(core.getNetworkProxy<IModelNetwork>(), nullptr);
    EXPECT_EQ(core.getNetworkProxy<Unmarked>(), nullptr);
}

}  // namespace
