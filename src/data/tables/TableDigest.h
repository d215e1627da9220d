#pragma once
// The body digest of the table file: MD5 as 32 lower-case hexadecimal digits.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>

namespace tabfile {

std::string Md5Hex(std::span<const uint8_t> bytes);

// Md5Hex of `bytes` worked out on a thread of its own while the caller goes on with other reads
// of the same bytes. The bytes must stay alive and unchanged until Wait() returns or the object
// is destroyed; both join the thread, so it never outlives the object. When no thread can be
// started, the constructor hashes the bytes itself.
class Md5OnThread {
public:
    explicit Md5OnThread(std::span<const uint8_t> bytes);
    Md5OnThread(const Md5OnThread&) = delete;
    Md5OnThread& operator=(const Md5OnThread&) = delete;
    ~Md5OnThread();

    // Joins the thread and returns the digest (empty when hashing failed). Call it once.
    std::string Wait();

private:
    struct Hash;
    std::unique_ptr<Hash> hash_;  // written only by the thread until it is joined
    std::thread thread_;
};

}  // namespace tabfile
