#include "data/tables/DataManager.h"

#include "data/tables/PieceReader.h"
#include "data/tables/SpareThread.h"
#include "data/tables/TableDigest.h"
#include "engine/core/Log.h"

std::filesystem::path DataManager::DefaultPath() const {
    return persistRoot_ / "ReadWritePath" / "Config" / "";
}

std::unique_ptr<TableLoad> DataManager::GetTableData(TableLoad::Completion action) {
    // The load hands work to the spare threads: started now, they are up by the time the file is in.
    tabfile::SpareThread::Prepare();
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
    // The rows are read beside the digest of the body (but for a body too small to gain from
    // it). The digest (the load's floor; the rows take about half as long) stays on this thread,
    // where nothing has to wake up for it, and the rows are read in pieces by the spare threads,
    // then by this thread for what is left once the digest is done: a spare thread slowed down
    // by the machine (rows read on another processor take up to twice as long there) holds up no
    // more than a piece. The rows are kept only when the digest matches: a mismatch fails the load
    // as the header check would, whatever they held. A body the pieces do not read whole is read
    // again in sequence, which says what is wrong with it.
    auto tables = std::make_unique<corvane::TableData>();
    bool read = false;
    std::string actual;
    const std::span<const uint8_t> body = bytes.subspan(static_cast<size_t>(reader.Position()));
    const auto readRows = [&] { read = corvane::TableData::Deserialize(*tables, reader); };
    const auto hash = [&] { actual = tabfile::Md5Hex(body); };
    const bool inPieces = body.size() >= kSpareThreadFrom;
    if (inPieces) {
        tabfile::PieceReader pieces(*tables, bytes, reader.Position());
        tabfile::SpareThread first([&] { pieces.Work(); });
        tabfile::SpareThread second([&] { pieces.Work(); });
        hash();
        pieces.Work();
        first.Finish();
        second.Finish();
        read = pieces.Succeeded();
    } else {
        hash();
        readRows();
    }
    if (actual != stored) {
        result.state = tabfile::FileState::InvalidData;
        result.error = kHeaderFailed;
        return result;
    }
    if (!read && inPieces) {
        tables = std::make_unique<corvane::TableData>();
        readRows();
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
