#pragma once
// An asynchronous whole-file read with progress and an error text, polled once per frame.
//
//   auto req = km::AsyncFileReads::Request(km::Paths::InstallFile("ReadWritePath.zip"));
//   // each frame, from a routine: if (!req->IsDone()) { show(req->Progress()); wait a frame; }
//   if (!req->Error().empty()) log(req->Error()); else use(req->Bytes());
//
// The request call only records the read: nothing is opened or read inside it, so a request
// never completes in the frame step that made it. The first request registers
// `AsyncFileReads::Tick()` with the frame loop's input phase (once per frame); each tick reads at most `BytesPerTick()` bytes of every pending read (opening
// the file on its first tick), so a big file shows progress on several frames. A missing or
// unreadable file completes with an error text and no bytes; the read itself logs nothing (the
// caller decides what to log). Dropping every handle to a pending read cancels it.
// Main thread only.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace km {

class AsyncFileRead {
public:
    explicit AsyncFileRead(std::filesystem::path path);
    ~AsyncFileRead();
    AsyncFileRead(const AsyncFileRead&) = delete;
    AsyncFileRead& operator=(const AsyncFileRead&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // 0 until the first bytes arrive, 1 once done (also after an error).
    float Progress() const;
    bool IsDone() const { return done_; }
    // Empty unless the read failed ("cannot open <path>: No such file or directory").
    const std::string& Error() const { return error_; }
    // The file's bytes once done without error; empty otherwise.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Moves the bytes out (the read keeps none afterwards).
    std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

    // Advances the read by up to `maxBytes`; returns true when done afterwards.
    // Called by AsyncFileReads::Tick; usable directly for a read made without the registry.
    bool Poll(size_t maxBytes);

private:
    void Fail(std::string error);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool opened_ = false;
    bool done_ = false;
    uint64_t size_ = 0;
    std::vector<uint8_t> bytes_;
    std::string error_;
};

class AsyncFileReads {
public:
    static constexpr size_t kDefaultBytesPerTick = 2u << 20;  // 2 MiB

    // Starts a read; it advances on the next Tick.
    static std::shared_ptr<AsyncFileRead> Request(std::filesystem::path path);
    // Advances every pending read by one step; finished and abandoned reads leave the list.
    static void Tick();
    static size_t Pending();

    static size_t BytesPerTick();
    static void SetBytesPerTick(size_t bytes);

    // Drops every pending read and restores the default step size.
    static void Reset();
};

}  // namespace km
