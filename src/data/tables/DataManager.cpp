#include "data/tables/DataManager.h"

#include "data/tables/SpareThread.h"
#include "data/tables/TableDigest.h"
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
    sink.publish = [](TableBytes bytes) {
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
    std::string stored;
    result.state = reader.ReadHeaderFields(corvane::TableData::GetBuildID(), stored);
    if (reader.Failed()) {
        result.state = tabfile::FileState::OK;
        result.error = reader.Error();
        return result;
    }
    if (result.state != tabfile::FileState::OK) {
        result.error = kHeaderFailed;
        return result;
    }
    // The digest of the body is worked out beside the rows (on a spare thread, but for a body too
    // small to gain from one); the rows are kept only when it matches, and a mismatch fails the
    // load as the header check would, whatever the rows held.
    auto tables = std::make_unique<corvane::TableData>();
    bool read = false;
    std::string actual;
    const std::span<const uint8_t> body = bytes.subspan(static_cast<size_t>(reader.Position()));
    const auto hash = [&] { actual = tabfile::Md5Hex(body); };
    if (body.size() < kSpareThreadFrom) {
        hash();
        read = corvane::TableData::Deserialize(*tables, reader);
    } else {
        tabfile::SpareThread digest(hash);
        read = corvane::TableData::Deserialize(*tables, reader);
        digest.Finish();
    }
    if (actual != stored) {
        result.state = tabfile::FileState::InvalidData;
        result.error = kHeaderFailed;
        return result;
    }
    if (!read) {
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
    return Stream2Config(request->TakeBytes());
}

bool DataManager::InitData() {
    auto request = ReadTableFileNow(DefaultPath() / "TableData.bin");
    if (!request->Error().empty()) {
        km::Log::Errorf("Datamanager InitData:{}", request->Error());
        return false;
    }
    TableFileResult result = Stream2Config(request->TakeBytes());
    if (result.tables) {
        csvData = std::move(result.tables);
        return true;
    }
    km::Log::Error(result.error);
    if (result.state != tabfile::FileState::OK) csvData.reset();
    return false;
}
