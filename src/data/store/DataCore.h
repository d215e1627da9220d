#pragma once
// The framework's data core: finds and holds the framework's model objects (the level-progress
// record PlayerProxy is the one model) and the local file store.
//
// The model types come from a scan of the framework's data types; a type is a model when it
// carries the model marker with source FromNetwork. Creating PlayerProxy loads "usr.bin", so
// the record is in memory from the moment the data core exists.
//
// Threads: built and used on the main thread; DataReady may be set from the worker.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/store/IModelNetwork.h"
#include "data/store/LocalIOManager.h"
#include "engine/core/Log.h"
#include "frame/res/ABVersion.h"

namespace Qel::Data {

// One type found by the scan.
struct ModelType {
    std::type_index type;
    std::string name;
    std::optional<DataSource> modleAttribute;  // the marker's source; empty when the type has none
    std::function<std::unique_ptr<IModelNetwork>()> create;  // may answer null
};

class DataCore {
public:
    // The process's data core (made on first use; dropped by the service registry's reset).
    static DataCore& Instance();

    // Initialize(FrameworkTypes()), then ioMgr = LocalIOManager::getInstance(PersistRootPath).
    DataCore();
    explicit DataCore(const std::vector<ModelType>& found);

    // The framework's data types in scan order (those the data core looks at).
    static std::vector<ModelType> FrameworkTypes();

    // Registers every found type that carries the marker with FromNetwork, in order.
    void Initialize(const std::vector<ModelType>& found);

    // The model registered under T; null when T is not a model.
    template <class T>
    T* getNetworkProxy() const {
        auto it = modelNet.find(std::type_index(typeid(T)));
        if (it == modelNet.end() || !it->second) return nullptr;
        T* typed = dynamic_cast<T*>(it->second.get());
        if (!typed)
            km::Log::Errorf("DataCore.getNetworkProxy: the model under {} has another type",
                            typeid(T).name());
        return typed;
    }
    template <class T>
    T* getConfigProxy(DataSource) const {
        return nullptr;
    }

    const std::vector<std::type_index>& IIModelNetwork() const { return IIModelNetwork_; }

    bool DataReady() const { return DataReady_.load(); }
    void DataReady(bool value) { DataReady_.store(value); }
    void ReadLocalFile() { DataReady(true); }

    LocalIOManager& ioMgr() const { return *ioMgr_; }
    ABVersion* abVer() const { return _abVer.get(); }
    void CreateABVersion() { _abVer = std::make_unique<ABVersion>(); }

private:
    std::vector<std::type_index> IIModelNetwork_;
    std::unordered_map<std::type_index, std::unique_ptr<IModelNetwork>> modelNet;
    std::shared_ptr<LocalIOManager> ioMgr_;
    std::atomic<bool> DataReady_{false};
    std::unique_ptr<ABVersion> _abVer;
};

}  // namespace Qel::Data
