#pragma once
// The start-up load of the table file as a resumable step: the frame loop (or a routine) calls
// Step() once per frame until it returns true. The file's bytes come from a TableFileRequest,
// polled once per step; the default request reads the file at once, and the engine's
// asynchronous file read can stand in for it through a TableFileOpener. What the bytes become is
// the owner's business (TableLoadSink): DataManager parses and publishes them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/TableBytes.h"

// A fetch of one file's bytes, polled from the main thread.
class TableFileRequest {
public:
    virtual ~TableFileRequest() = default;
    virtual bool IsDone() const = 0;
    // 0 to 1.
    virtual float Progress() const = 0;
    // Empty when the file was read; else why not (a missing or unreadable file).
    virtual std::string Error() const = 0;
    // The whole file, once done without error.
    virtual TableBytes TakeBytes() = 0;
};

using TableFileOpener = std::function<std::unique_ptr<TableFileRequest>(const std::filesystem::path&)>;

// What a load reports to its owner: how much of the file was fetched (0 to 1, every step while
// fetching, then 1), and, once it was read without error, its bytes (`publish` returns true when
// a table set was published from them).
struct TableLoadSink {
    std::function<void(float fetched)> fetched;
    std::function<bool(TableBytes bytes)> publish;
};

// Reads the whole file at once (TableBytes::ReadFile); the request is done when it returns.
std::unique_ptr<TableFileRequest> ReadTableFileNow(const std::filesystem::path& path);

class TableLoad {
public:
    // Called once when the load ends: true when a table set was published.
    using Completion = std::function<void(bool ok)>;
    enum class State { NotStarted, Fetching, Finished };

    TableLoad(std::filesystem::path file, TableFileOpener opener, TableLoadSink sink, Completion done);
    TableLoad(const TableLoad&) = delete;
    TableLoad& operator=(const TableLoad&) = delete;

    // Runs the load up to its next wait. The first step starts the request and, when it is done
    // already, finishes in the same step. Returns true once finished (also on later calls).
    bool Step();
    State GetState() const { return state_; }
    bool Succeeded() const { return succeeded_; }

private:
    void Finish();

    std::filesystem::path file_;
    TableFileOpener opener_;
    TableLoadSink sink_;
    Completion done_;
    std::unique_ptr<TableFileRequest> request_;
    State state_ = State::NotStarted;
    bool succeeded_ = false;
};
