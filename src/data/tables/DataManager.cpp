#include "data/tables/DataManager.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

std::filesystem::path DataManager::DefaultPath() const {
    return persistRoot_ / "ReadWritePath" / "Config" / "";
}

std::unique_ptr<TableLoad> DataManager::GetTableData(TableLoad::Completion action) {
    // The load reaches the instance of the moment, as a load still running after a reset would.
    TableLoadSink sink;
    sink.fetched = [](float fetched) {
        DataManager& manager = Instance();
        manager.downloadProgress = fetched * manager.downloadPercent;
    };
    sink.publish = [](std::vector<uint8_t> bytes) {
        DataManager& manager = Instance();
        TableFileResult result = Stream2Config(bytes);
        if (result.tables) {
            manager.csvData = std::move(result.tables);
            manager.downloadProgress = 1.0f;
            return true;
        }
        km::Log::Error(result.error);
        if (result.state != tabfile::FileState::OK) {
            manager.csvData.reset();
            manager.downloadProgress = 1.0f;
        }
        return false;
    };
    return std::make_unique<TableLoad>(DefaultPath() / "TableData.bin", opener_ ? opener_ : ReadTableFileNow,
                                       std::move(sink), std::move(action));
}

TableFileResult DataManager::Stream2Config(std::span<const uint8_t> bytes) {
    TableFileResult result;
    tabfile::ByteStream stream(bytes);
    tabfile::DataReader reader(stream);
    auto tables = std::make_unique<corvane::TableData>();
    result.state = reader.ReadHeader(corvane::TableData::GetBuildID());
    if (reader.Failed()) {
        result.state = tabfile::FileState::OK;
        result.error = reader.Error();
        return result;
    }
    if (result.state != tabfile::FileState::OK) {
        result.error = kHeaderFailed;
        return result;
    }
    if (!corvane::TableData::Deserialize(*tables, reader)) {
        result.error = reader.Error();
        return result;
    }
    result.tables = std::move(tables);
    return result;
}

TableFileResult DataManager::LoadDataByFile(const std::string& fileName) const {
    auto request = ReadTableFileNow(DefaultPath() / fileName);
    if (!request->Error().empty()) {
        TableFileResult result;
        result.error = request->Error();
        return result;
    }
    const std::vector<uint8_t> bytes = request->TakeBytes();
    return Stream2Config(bytes);
}

bool DataManager::InitData() {
    auto request = ReadTableFileNow(DefaultPath() / "TableData.bin");
    if (!request->Error().empty()) {
        km::Log::Errorf("Datamanager InitData:{}", request->Error());
        return false;
    }
    const std::vector<uint8_t> bytes = request->TakeBytes();
    TableFileResult result = Stream2Config(bytes);
    if (result.tables) {
        csvData = std::move(result.tables);
        return true;
    }
    km::Log::Error(result.error);
    if (result.state != tabfile::FileState::OK) csvData.reset();
    return false;
}
