/*
 * Loads a file's bytes into an owned buffer or, from kMapFrom bytes up, maps them read-only.
 * ReadFile returns an object holding one of the two, or neither when it sets `error`. The object
 * owns its mapping: a move hands it over and empties the source's pointer, so Release() unmaps it
 * once.
 */
#include "data/tables/TableBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

TableBytes::TableBytes(TableBytes&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      mapped_(std::exchange(other.mapped_, nullptr)),
      mappedSize_(std::exchange(other.mappedSize_, 0)) {}

TableBytes& TableBytes::operator=(TableBytes&& other) noexcept {
    // Moving an object onto itself would otherwise release its bytes before taking them.
    if (this != &other) {
        Release();
        buffer_ = std::move(other.buffer_);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
    }
    return *this;
}

TableBytes::~TableBytes() {
    Release();
}

void TableBytes::Release() {
    if (mapped_) ::munmap(const_cast<uint8_t*>(mapped_), mappedSize_);
    mapped_ = nullptr;
    mappedSize_ = 0;
    buffer_.clear();
}

namespace {

std::string SystemReason() {
    // Reads errno, so it has to run before another system call can replace the failed one's value.
    return std::generic_category().message(errno);
}

}  // namespace

TableBytes TableBytes::ReadFile(const std::filesystem::path& path, std::string& error) {
    TableBytes bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path.string() + (errno == ENOENT ? ": no such file" : ": " + SystemReason());
        return bytes;
    }
    struct stat info {};
    // open() accepts a directory for reading, so the file type is checked here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path.string() + ": no such file";
    } else if (static_cast<size_t>(info.st_size) < kMapFrom) {
        std::vector<uint8_t> buffer(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < buffer.size()) {
            // One read may return less than asked: after 3000 of 8000 bytes, the next asks for
            // 5000 at offset 3000.
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            // A signal came before any byte was read; nothing is lost by asking again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = "cannot read " + path.string() + ": " + SystemReason();
                break;
            }
            if (n == 0) break;  // shortened since fstat: the read of the rows finds it cut short
            got += static_cast<size_t>(n);
        }
        // Drops the zeroed tail that was never filled when the file ended early.
        buffer.resize(got);
        // `error` has to come in empty, since text already in it would keep the buffer from being
        // handed over.
        if (error.empty()) bytes.buffer_ = std::move(buffer);
    } else {
        const auto size = static_cast<size_t>(info.st_size);
        // Not populated here: the pages come in as the first reader of each touches them, so
        // two readers (the digest and the rows) share the work.
        void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED) {
            error = "cannot read " + path.string() + ": " + SystemReason();
        } else {
            // The mapping outlasts the descriptor, which is closed below.
            bytes.mapped_ = static_cast<const uint8_t*>(data);
            bytes.mappedSize_ = size;
        }
    }
    ::close(fd);
    return bytes;
}
