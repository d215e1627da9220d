#pragma once
// DataManager: loads "TableData.bin" from "ReadWritePath/Config/" under the persistent folder and
// publishes the table set as `csvData`, through which the game reads its configuration.
// A load either publishes a whole table set or none: every failure writes one error line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "data/TableData.h"
#include "data/tables/TableLoad.h"
#include "frame/core/Singleton.h"

// Outcome of reading one table file.
struct TableFileResult {
    std::unique_ptr<corvane::TableData> tables;         // set only when the whole file loaded
    tabfile::FileState state = tabfile::FileState::OK;  // the header check's result
    std::string error;                                  // the error line when `tables` is none
};

class DataManager : public Singleton<DataManager> {
public:
    // The published table set; none until a load succeeds.
    std::unique_ptr<corvane::TableData> csvData;
    // Progress of the start-up load, 0 to 1; fetching the file counts for `downloadPercent`.
    float downloadProgress = 0.0f;
    float downloadPercent = 0.9f;

    // The persistent folder the table file lives under (start-up sets it from the device paths).
    void SetPersistRoot(std::filesystem::path root) { persistRoot_ = std::move(root); }
    // <persistent folder>/ReadWritePath/Config/
    std::filesystem::path DefaultPath() const;

    // The start-up load: a step to run once per frame until done. `action` may be empty.
    std::unique_ptr<TableLoad> GetTableData(TableLoad::Completion action);
    // How the start-up load fetches the file (default ReadTableFileNow).
    void SetFileOpener(TableFileOpener opener) { opener_ = std::move(opener); }

    // Synchronous load for the developer tools. A file that cannot be read logs one line, returns
    // false and leaves csvData as it was; otherwise csvData takes the result (none when it failed).
    bool InitData();
    // Reads DefaultPath()/fileName and parses it; logs nothing.
    TableFileResult LoadDataByFile(const std::string& fileName) const;
    // Parses a whole table file held in memory; logs nothing.
    static TableFileResult Stream2Config(std::span<const uint8_t> bytes);

    // The rows of a body from this size on are read in pieces on the spare threads
    // (tabfile::PieceReader, tabfile::SpareThread) while the caller works out the digest; below
    // it, waking the threads costs more than it saves.
    static constexpr size_t kSpareThreadFrom = 64 * 1024;

    // The error line of a failed header check.
    static constexpr const char* kHeaderFailed = "combine file crack!";

private:
    std::filesystem::path persistRoot_;
    TableFileOpener opener_;
};
