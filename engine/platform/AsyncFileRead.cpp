#include "engine/platform/AsyncFileRead.h"

#include "engine/core/FrameSystems.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Resettable.h"

namespace km {

AsyncFileRead::AsyncFileRead(std::filesystem::path path) : path_(std::move(path)) {}

AsyncFileRead::~AsyncFileRead() {
    if (file_) std::fclose(file_);
}

float AsyncFileRead::Progress() const {
    if (done_) return 1.0f;
    if (!opened_ || size_ == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(bytes_.size()) / static_cast<double>(size_));
}

void AsyncFileRead::Fail(std::string error) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    bytes_.clear();
    bytes_.shrink_to_fit();
    error_ = std::move(error);
    done_ = true;
}

bool AsyncFileRead::Poll(size_t maxBytes) {
    if (done_) return true;
    if (!opened_) {
        opened_ = true;
        std::error_code ec;
        if (std::filesystem::is_directory(path_, ec)) {
            Fail("cannot open " + path_.string() + ": Is a directory");
            return true;
        }
        file_ = std::fopen(path_.c_str(), "rb");
        if (!file_) {
            Fail("cannot open " + path_.string() + ": " + std::strerror(errno));
            return true;
        }
        auto size = std::filesystem::file_size(path_, ec);
        size_ = ec ? 0 : size;
        bytes_.reserve(static_cast<size_t>(size_) + 1);
    }
    // Up to the size found at the open, plus one byte so that the read that reaches the end
    // also sees it; no buffer beyond that is made (a small file costs no tick-sized buffer).
    size_t want = std::max<size_t>(maxBytes, 1);
    if (size_ >= bytes_.size()) want = std::min<uint64_t>(want, size_ - bytes_.size() + 1);
    size_t old = bytes_.size();
    bytes_.resize(old + want);
    size_t got = std::fread(bytes_.data() + old, 1, want, file_);
    bytes_.resize(old + got);
    if (got < want) {
        if (std::ferror(file_)) {
            Fail("cannot read " + path_.string() + ": read error");
            return true;
        }
        std::fclose(file_);
        file_ = nullptr;
        done_ = true;
    }
    return done_;
}

namespace {

struct State {
    std::vector<std::shared_ptr<AsyncFileRead>> pending;
    size_t bytesPerTick = AsyncFileReads::kDefaultBytesPerTick;
    SystemToken system;  // the per-frame tick, registered with the first request
};

State& S() {
    static Resettable<State> state("km.platform.filereads", ResetLayer::Core);
    return *state;
}

}  // namespace

std::shared_ptr<AsyncFileRead> AsyncFileReads::Request(std::filesystem::path path) {
    auto read = std::make_shared<AsyncFileRead>(std::move(path));
    auto& s = S();
    s.pending.push_back(read);
    // Ticked in the input phase, so a read requested by a routine in frame N advances in frame
    // N + 1 before routines check it.
    if (s.system.IsNull())
        s.system = FrameSystems::Add(
            FramePhase::Input, "file-reads", [] { Tick(); }, 100);
    return read;
}

void AsyncFileReads::Tick() {
    auto& s = S();
    // Reads requested during this tick (none today, but cheap to guard) wait for the next one.
    size_t n = s.pending.size();
    for (size_t i = 0; i < n; ++i) {
        auto& r = s.pending[i];
        if (r.use_count() > 1) r->Poll(s.bytesPerTick);
    }
    std::erase_if(s.pending,
                  [](const std::shared_ptr<AsyncFileRead>& r) { return r->IsDone() || r.use_count() == 1; });
}

size_t AsyncFileReads::Pending() {
    return S().pending.size();
}
size_t AsyncFileReads::BytesPerTick() {
    return S().bytesPerTick;
}
void AsyncFileReads::SetBytesPerTick(size_t bytes) {
    S().bytesPerTick = std::max<size_t>(bytes, 1);
}

void AsyncFileReads::Reset() {
    auto& s = S();
    s.pending.clear();
    s.bytesPerTick = kDefaultBytesPerTick;
    s.system = {};  // the frame loop's reset clears its systems
}

}  // namespace km
