// fuzz_replay ROOT...: runs every file of ROOT/<target>/ through that target, for every target
// and every ROOT (the seed corpus and the kept crash inputs), without libFuzzer. A broken
// invariant or a crash ends the program with the input's name; a target that got no input at
// all is an error too, so a seed corpus that lost a kind of file is noticed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Registry.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    auto& targets = km::fuzz::Targets();
    std::sort(targets.begin(), targets.end(), [](auto& a, auto& b) { return a.name < b.name; });
    int missing = 0;
    size_t total = 0;
    for (const auto& t : targets) {
        std::vector<fs::path> inputs;
        for (int i = 1; i < argc; ++i) {
            std::error_code ec;
            for (fs::directory_iterator it(fs::path(argv[i]) / t.name, ec), end; !ec && it != end;
                 it.increment(ec))
                if (it->is_regular_file()) inputs.push_back(it->path());
        }
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& p : inputs) {
            std::ifstream in(p, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            km::fuzz::CurrentInput() = p.string();
            km::fuzz::Prepare();
            t.fn(km::fuzz::Input(bytes.data(), bytes.size()));
        }
        std::printf("%-14s %zu input(s)\n", t.name.c_str(), inputs.size());
        if (inputs.empty()) {
            std::fprintf(stderr, "fuzz_replay: no input for %s\n", t.name.c_str());
            ++missing;
        }
        total += inputs.size();
    }
    std::printf("fuzz_replay: %zu input(s) through %zu target(s)\n", total, targets.size());
    return missing == 0 ? 0 : 1;
}
