/*
 * Drives one file load from the opener's request to the sink. Step moves the state from NotStarted
 * through Fetching to Finished, and each way out of the load passes through Finish, which drops
 * the request and reports the result. The default request has done its reading by the time it is
 * constructed, so such a load ends within its first step.
 */
#include "data/tables/TableLoad.h"

#include "engine/core/Log.h"

namespace {

class ReadNowRequest : public TableFileRequest {
public:
    explicit ReadNowRequest(const std::filesystem::path& path) : bytes_(TableBytes::ReadFile(path, error_)) {}
    bool IsDone() const override { return true; }
    float Progress() const override { return 1.0f; }
    std::string Error() const override { return error_; }
    TableBytes TakeBytes() override { return std::move(bytes_); }

private:
    std::string error_;  // before bytes_: ReadFile writes it
    TableBytes bytes_;
};

}  // namespace

std::unique_ptr<TableFileRequest> ReadTableFileNow(const std::filesystem::path& path) {
    return std::make_unique<ReadNowRequest>(path);
}

TableLoad::TableLoad(std::filesystem::path file, TableFileOpener opener, TableLoadSink sink, Completion done)
    : file_(std::move(file)), opener_(std::move(opener)), sink_(std::move(sink)), done_(std::move(done)) {}

bool TableLoad::Step() {
    if (state_ == State::Finished) return true;
    if (state_ == State::NotStarted) {
        state_ = State::Fetching;
        request_ = opener_ ? opener_(file_) : nullptr;
        if (!request_) {
            km::Log::Errorf("Datamanager GetTableData:cannot start reading {}", file_.string());
            Finish();
            return true;
        }
    }
    if (!request_->IsDone()) {
        if (sink_.fetched) sink_.fetched(request_->Progress());
        return false;
    }
    if (sink_.fetched) sink_.fetched(1.0f);
    if (const std::string error = request_->Error(); !error.empty()) {
        km::Log::Errorf("Datamanager GetTableData:{}", error);
        Finish();
        return true;
    }
    TableBytes bytes = request_->TakeBytes();
    // The request is dropped before publishing, so whatever it holds is gone while the tables are
    // built.
    request_.reset();
    // Set before Finish, which passes it on; without a publish function the load counts as failed.
    succeeded_ = sink_.publish && sink_.publish(std::move(bytes));
    Finish();
    return true;
}

void TableLoad::Finish() {
    state_ = State::Finished;
    request_.reset();
    // Moving the callback out first lets it run at most once. The state is already Finished, so a
    // Step made from inside it returns at once.
    if (auto done = std::move(done_)) done(succeeded_);
}
