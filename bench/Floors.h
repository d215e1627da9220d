#pragma once
// Physical floors the benchmarks measure in their own run, to print their figures as ratios.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace benchfloor {

// Seconds per write of one byte at each of `n` places, `rounds` times over.
inline double SecondsPerByteWrite(size_t n, int64_t rounds) {
    std::vector<uint8_t> flags(n, 0);
    const auto t0 = std::chrono::steady_clock::now();
    for (int64_t r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < n; ++i)
            flags[i] ^= 1;
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    benchmark::DoNotOptimize(flags.data());
    return d.count() / (static_cast<double>(n) * static_cast<double>(rounds));
}

// The fastest of `runs` MD5 digests of `bytes`, in milliseconds.
inline double Md5MinMs(const std::string& bytes, int runs) {
    double best = std::numeric_limits<double>::infinity();
    for (int r = 0; r < runs; ++r) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        const auto start = std::chrono::steady_clock::now();
        EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_md5(), nullptr);
        const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
        best = std::min(best, d.count());
        benchmark::DoNotOptimize(digest);
    }
    return best;
}

// Every byte of the files under `dir` (the install data, for its MD5), in the folder's order.
inline std::string BytesUnder(const std::filesystem::path& dir) {
    std::string all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
    return all;
}

}  // namespace benchfloor
