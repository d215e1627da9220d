/*
 * Makes the process-wide data core on first use and fills it with its models. Instance() builds
 * the core, whose constructor creates a model for each type marked FromNetwork and then fetches
 * the shared local file store. The persistent folder must be set before that first call, because
 * the file store keeps the path it was made with.
 */
#include "data/store/DataCore.h"

#include <mutex>

#include "data/progress/PlayerProxy.h"
#include "data/store/DeviceInfo.h"
#include "engine/core/Resettable.h"

namespace Qel::Data {
namespace {

struct Single {
    std::mutex mutex;
    std::unique_ptr<DataCore> instance;
};

// The reset drops the instance under the lock and destroys it outside.
Single& Store() {
    static km::Resettable<Single> s("Qel::Data::DataCore", km::ResetLayer::Game, [](Single& single) {
        std::unique_ptr<DataCore> old;
        {
            std::lock_guard lock(single.mutex);
            old = std::move(single.instance);
        }
    });
    return *s;
}

}  // namespace

DataCore& DataCore::Instance() {
    {
        std::lock_guard lock(Store().mutex);
        if (Store().instance) return *Store().instance;
    }
    // Built outside the lock: construction registers resets of its own.
    auto made = std::make_unique<DataCore>();
    // Two threads may both build a core; the first to lock here wins, and the loser's is destroyed
    // after the lock is released.
    std::lock_guard lock(Store().mutex);
    if (!Store().instance) Store().instance = std::move(made);
    return *Store().instance;
}

std::vector<ModelType> DataCore::FrameworkTypes() {
    return {ModelType{std::type_index(typeid(PlayerProxy)), "Qel.Data.PlayerProxy", DataSource::FromNetwork,
                      [] { return std::make_unique<PlayerProxy>(); }}};
}

DataCore::DataCore() : DataCore(FrameworkTypes()) {}

DataCore::DataCore(const std::vector<ModelType>& found) {
    Initialize(found);
    ioMgr_ = LocalIOManager::getInstance(DeviceInfo::PersistRootPath());
}

void DataCore::Initialize(const std::vector<ModelType>& found) {
    for (const auto& t : found) {
        if (!t.modleAttribute || *t.modleAttribute != DataSource::FromNetwork) continue;
        IIModelNetwork_.push_back(t.type);
        // A null model still gets an entry, for which getNetworkProxy answers null.
        modelNet[t.type] = t.create ? t.create() : nullptr;
    }
}

}  // namespace Qel::Data
