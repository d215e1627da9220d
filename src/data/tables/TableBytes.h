#pragma once
// TableBytes: the bytes of a table file, held either as a buffer of their own or as a read-only
// mapping of the file. Moving it hands the bytes over; the mapping is released with its owner.
//
// A mapped file must not be shortened while it is mapped (reading the cut-off pages would stop
// the process); the game's table file is only ever replaced by the install, before any load.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class TableBytes {
public:
    TableBytes() = default;
    // Takes over a buffer (implicit: a request that read the file itself returns its buffer).
    TableBytes(std::vector<uint8_t> buffer) : buffer_(std::move(buffer)) {}
    TableBytes(TableBytes&& other) noexcept;
    TableBytes& operator=(TableBytes&& other) noexcept;
    TableBytes(const TableBytes&) = delete;
    TableBytes& operator=(const TableBytes&) = delete;
    ~TableBytes();

    // Files from this size on are mapped; smaller ones are read into a buffer at once (fewer
    // calls into the system, and a small buffer is cheaper to fill than a mapping to set up).
    static constexpr size_t kMapFrom = 128 * 1024;

    // The whole regular file at `path`, sized from its length: one read, or a mapping. On failure
    // the result is empty and `error` says why ("cannot read <path>: no such file", or with the
    // system's reason).
    static TableBytes ReadFile(const std::filesystem::path& path, std::string& error);

    std::span<const uint8_t> Span() const {
        return mapped_ ? std::span(mapped_, mappedSize_) : std::span(buffer_);
    }
    operator std::span<const uint8_t>() const { return Span(); }
    size_t size() const { return Span().size(); }
    bool empty() const { return size() == 0; }

private:
    void Release();

    std::vector<uint8_t> buffer_;
    const uint8_t* mapped_ = nullptr;
    size_t mappedSize_ = 0;
};
