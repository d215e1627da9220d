// The text-compression and digest helpers against direct library calls on the same 10 MB text.
// Each helper also pays for its framing (UTF-8 check, Base64). Counters: `ratio` = compressed
// size / input size (for the helpers, of the compressed bytes under the Base64). At the end the
// helper / direct time ratio of each pair is printed, from the separate runs and from runs of the
// two taken in turn within each iteration (steadier on a busy machine).

#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frame/archive/BZip2.h"
#include "frame/archive/DeflateEx.h"
#include "frame/archive/MessageDigest_Algorithm.h"
#include "frame/archive/TextCodec.h"

namespace {

using Qel::Util::BZip2;
using Qel::Util::DeflateEx;
using Qel::Util::TextCodec;

// 10 MiB is 10,485,760 bytes, which fits the 32-bit lengths that zlib and bzip2 take, so the casts
// below lose nothing. A size of 4 GiB or more would be cut short by them.
constexpr size_t kInputSize = 10 * 1024 * 1024;

// Word salad with some non-ASCII words: compresses like ordinary text.
const std::string& Input() {
    // The static is built by the first call and later calls return the same string, so every
    // benchmark works on identical bytes without paying for them again.
    static const std::string text = [] {
        const char* words[] = {"target",        "range", "wind",  "bullet",
                               "\xC3\xA9toile", "score", "level", "\xE4\xB8\x96\xE7\x95\x8C",
                               "weapon",        "scope", "arrow", "reload",
                               "the",           "of"};
        std::string s;
        // The loop's last word starts below kInputSize and adds at most 7 bytes (a 6-byte word and
        // its separator), so 32 spare bytes avoid a reallocation.
        s.reserve(kInputSize + 32);
        // A fixed seed gives the same text, and so the same ratios, in every run; the unsigned
        // arithmetic wraps at 32 bits by design.
        uint32_t x = 12345;
        while (s.size() < kInputSize) {
            x = x * 1664525u + 1013904223u;
            // The word comes from the upper half of x because the low bits of such a generator
            // repeat quickly.
            s += words[(x >> 16) % (sizeof words / sizeof *words)];
            // The low four bits go through all 16 values before repeating, so one separator in
            // sixteen is a newline: the first follows word 13, the next word 29.
            s += (x & 0xF) == 0 ? '\n' : ' ';
        }
        // This cut can fall inside a multi-byte character, which would break the UTF-8. The loop
        // below drops every trailing non-ASCII byte, even a complete character, so the text may
        // end a few bytes short of kInputSize; use Input().size() for the real length.
        s.resize(kInputSize);
        // Cut back to a character boundary.
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x80))
            s.pop_back();
        return s;
    }();
    return text;
}

// One-shot raw deflate: window bits of -15 mean a 32 KB window with no zlib header or checksum, so
// RawInflate must be given the same -15.
std::vector<uint8_t> RawDeflate(const std::string& in) {
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound has to follow deflateInit2, as the bound depends on the chosen settings. With
    // that much room a single Z_FINISH call can write the whole stream.
    std::vector<uint8_t> out(deflateBound(&s, in.size()));
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// The caller must know the unpacked size: expected is the whole output capacity and the buffer
// never grows. Allocating and zero-filling it counts towards the measured time.
std::string RawInflate(const std::vector<uint8_t>& in, size_t expected) {
    std::string out(expected, '\0');
    z_stream s{};
    inflateInit2(&s, -15);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    inflate(&s, Z_FINISH);
    out.resize(s.total_out);
    inflateEnd(&s);
    return out;
}

std::vector<char> BzCompress(const std::string& in) {
    // bzip2 asks for the input size plus 1% plus 600 bytes to be sure the result fits: 10,485,760
    // bytes of input give 10,591,217.
    std::vector<char> out(in.size() + in.size() / 100 + 600);
    // len is the capacity going in and the compressed size coming out, which is why out is resized
    // to it afterwards.
    auto len = static_cast<unsigned int>(out.size());
    // The trailing arguments choose 900 kB blocks, no messages and the default work factor. The
    // source is only read; the const_cast is there because the C interface takes a plain char
    // pointer.
    BZ2_bzBuffToBuffCompress(out.data(), &len, const_cast<char*>(in.data()), static_cast<unsigned>(in.size()),
                             9, 0, 0);
    out.resize(len);
    return out;
}

// Throughput is counted in uncompressed bytes for both directions, so compressing and
// decompressing rates can be compared. The digest benchmarks pass 0 as compressed and get no ratio
// counter.
void Finish(benchmark::State& state, size_t compressed) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Input().size()));
    if (compressed > 0)
        state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(Input().size());
}

void BM_Md5_Helper(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(MessageDigest_Algorithm::getMd5Hash(Input()));
    Finish(state, 0);
}

void BM_Md5_Direct(benchmark::State& state) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    for (auto _ : state) {
        EVP_Digest(Input().data(), Input().size(), digest, &n, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    Finish(state, 0);
}

void BM_DeflateCompress_Helper(benchmark::State& state) {
    // Declared outside the loop so that the last result is still there for the ratio, which is
    // worked out after timing ends.
    std::string packed;
    for (auto _ : state)
        benchmark::DoNotOptimize(packed = DeflateEx::Compress(Input()));
    // The Base64 is undone first so that the ratio compares compressed bytes with the direct
    // call's, without the one-third growth of the encoding.
    Finish(state, TextCodec::FromBase64(packed)->size());
}

void BM_DeflateCompress_Direct(benchmark::State& state) {
    std::vector<uint8_t> packed;
    for (auto _ : state)
        benchmark::DoNotOptimize(packed = RawDeflate(Input()));
    Finish(state, packed.size());
}

void BM_DeflateDecompress_Helper(benchmark::State& state) {
    // Packed once before the loop, so only decompression is timed.
    const std::string packed = DeflateEx::Compress(Input());
    for (auto _ : state)
        benchmark::DoNotOptimize(DeflateEx::Decompress(packed));
    Finish(state, TextCodec::FromBase64(packed)->size());
}

void BM_DeflateDecompress_Direct(benchmark::State& state) {
    const auto packed = RawDeflate(Input());
    for (auto _ : state)
        benchmark::DoNotOptimize(RawInflate(packed, Input().size()));
    Finish(state, packed.size());
}

void BM_BZip2Compress_Helper(benchmark::State& state) {
    std::string packed;
    for (auto _ : state)
        benchmark::DoNotOptimize(packed = BZip2::Compress(Input()));
    Finish(state, TextCodec::FromBase64(packed)->size());
}

void BM_BZip2Compress_Direct(benchmark::State& state) {
    std::vector<char> packed;
    for (auto _ : state)
        benchmark::DoNotOptimize(packed = BzCompress(Input()));
    Finish(state, packed.size());
}

void BM_BZip2Decompress_Helper(benchmark::State& state) {
    const std::string packed = BZip2::Compress(Input());
    for (auto _ : state)
        benchmark::DoNotOptimize(BZip2::Decompress(packed));
    Finish(state, TextCodec::FromBase64(packed)->size());
}

void BM_BZip2Decompress_Direct(benchmark::State& state) {
    auto packed = BzCompress(Input());
    // One buffer serves every iteration, so this side pays for no allocation in the loop, unlike
    // RawInflate, which makes a new string on each call.
    std::string out(Input().size(), '\0');
    for (auto _ : state) {
        // Set afresh each time, since the call overwrites len with the number of bytes it
        // produced.
        auto len = static_cast<unsigned int>(out.size());
        BZ2_bzBuffToBuffDecompress(out.data(), &len, packed.data(), static_cast<unsigned>(packed.size()), 0,
                                   0);
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, packed.size());
}

// RatioReporter matches these by name: a BM_ prefix, a shared middle and a _Helper or _Direct
// ending. A benchmark named otherwise drops out of the ratio table.
BENCHMARK(BM_Md5_Helper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5_Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateCompress_Helper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateCompress_Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateDecompress_Helper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateDecompress_Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BZip2Compress_Helper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BZip2Compress_Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BZip2Decompress_Helper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BZip2Decompress_Direct)->Unit(benchmark::kMillisecond);

// Each pair again, helper and direct call one after the other in every iteration, so a busy
// machine slows both sides of a pair alike. Counters: the ratio of the fastest runs and the
// median of the per-iteration ratios.
double Millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Each callable must do its operation once and keep its result from being optimised away. The
// helper runs first in each iteration, and t1 both ends its time and starts the direct call's.
template <class Helper, class Direct>
void Pair(benchmark::State& state, Helper helper, Direct direct) {
    std::vector<double> h, d, ratios;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        helper();
        const auto t1 = std::chrono::steady_clock::now();
        direct();
        const auto t2 = std::chrono::steady_clock::now();
        h.push_back(Millis(t1 - t0));
        d.push_back(Millis(t2 - t1));
        ratios.push_back(h.back() / d.back());
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["helper_ms"] = *std::min_element(h.begin(), h.end());
    state.counters["direct_ms"] = *std::min_element(d.begin(), d.end());
    // Divides the two fastest times, which may come from different iterations, so this is not the
    // smallest entry in ratios.
    state.counters["ratio_min"] = state.counters["helper_ms"] / state.counters["direct_ms"];
    // Needs at least one iteration. With 15 the index is 7, the eighth of the sorted ratios.
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
}

void BM_Pair_Md5(benchmark::State& state) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    Pair(
        state, [] { benchmark::DoNotOptimize(MessageDigest_Algorithm::getMd5Hash(Input())); },
        [&] {
            EVP_Digest(Input().data(), Input().size(), digest, &n, EVP_md5(), nullptr);
            benchmark::DoNotOptimize(digest);
        });
}

void BM_Pair_DeflateCompress(benchmark::State& state) {
    Pair(
        state, [] { benchmark::DoNotOptimize(DeflateEx::Compress(Input())); },
        [] { benchmark::DoNotOptimize(RawDeflate(Input())); });
}

void BM_Pair_DeflateDecompress(benchmark::State& state) {
    const std::string packed = DeflateEx::Compress(Input());
    const auto raw = RawDeflate(Input());
    Pair(
        state, [&] { benchmark::DoNotOptimize(DeflateEx::Decompress(packed)); },
        [&] { benchmark::DoNotOptimize(RawInflate(raw, Input().size())); });
}

void BM_Pair_BZip2Compress(benchmark::State& state) {
    Pair(
        state, [] { benchmark::DoNotOptimize(BZip2::Compress(Input())); },
        [] { benchmark::DoNotOptimize(BzCompress(Input())); });
}

void BM_Pair_BZip2Decompress(benchmark::State& state) {
    const std::string packed = BZip2::Compress(Input());
    auto raw = BzCompress(Input());
    std::string out(Input().size(), '\0');
    Pair(
        state, [&] { benchmark::DoNotOptimize(BZip2::Decompress(packed)); },
        [&] {
            auto len = static_cast<unsigned int>(out.size());
            BZ2_bzBuffToBuffDecompress(out.data(), &len, raw.data(), static_cast<unsigned>(raw.size()), 0, 0);
            benchmark::DoNotOptimize(out.data());
        });
}

// Odd iteration counts give the median a true middle element. Fixing them also adds a suffix such
// as /iterations:15 to the reported name, which ReportRuns cuts off.
BENCHMARK(BM_Pair_Md5)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_Pair_DeflateCompress)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Pair_DeflateDecompress)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_Pair_BZip2Compress)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Pair_BZip2Decompress)->Unit(benchmark::kMillisecond)->Iterations(5);

// The console output, then the helper / direct ratios: of the separate runs' mean times, and of
// the interleaved pairs (fastest, median).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Aggregate rows are no single measurement, and a failed run may lack the counters,
            // for which at() below would throw.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            times_[name] = r.GetAdjustedRealTime();
            if (name.rfind("BM_Pair_", 0) == 0) {
                // Skips the 8 characters of BM_Pair_ and stops at the slash:
                // BM_Pair_Md5/iterations:15 has it at 11, so 3 characters remain, Md5. Without a
                // slash the count is huge and substr takes the rest.
                const std::string base = name.substr(8, name.find('/') - 8);
                pairs_[base] = {r.counters.at("ratio_min").value, r.counters.at("ratio_median").value};
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nhelper / direct time ratio     separate   paired min  median\n");
        for (const auto& [name, t] : times_) {
            // Only helper entries start a row: BM_Md5_Helper gives the base BM_Md5, which finds
            // BM_Md5_Direct in times_ and, less its first 3 characters, Md5 in pairs_.
            const auto cut = name.rfind("_Helper");
            if (cut == std::string::npos) continue;
            const std::string base = name.substr(0, cut);
            auto direct = times_.find(base + "_Direct");
            // A command-line filter may have left out the direct run; the row is then skipped. A
            // missing pair only leaves its two columns blank.
            if (direct == times_.end() || direct->second <= 0) continue;
            auto pair = pairs_.find(base.substr(3));
            std::printf("  %-24s %11.2f", base.substr(3).c_str(), t / direct->second);
            if (pair != pairs_.end()) std::printf(" %12.2f %7.2f", pair->second.first, pair->second.second);
            std::printf("\n");
        }
    }

private:
    // Keyed by full benchmark name, holding real time in the benchmark's own unit, so both sides
    // of a ratio must be registered with the same unit.
    std::map<std::string, double> times_;
    std::map<std::string, std::pair<double, double>> pairs_;
};

}  // namespace

// Written out in place of BENCHMARK_MAIN so that the custom reporter can be passed in. Initialize
// takes the flags it knows out of argv, and anything left over ends the program with 1.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
