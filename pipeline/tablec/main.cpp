// tablec OUTPUT SOURCE...: compiles table sources into a table file ("TableData.bin").
// A SOURCE is a <Table>.csv file or a folder whose *.csv files are all taken. The first error
// stops it with its file, line and column, and OUTPUT is left as it was.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/tables/TableCompiler.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tablec OUTPUT SOURCE...\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        std::error_code ec;
        if (std::filesystem::is_directory(source, ec)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(source, ec))
                if (entry.is_regular_file() && entry.path().extension() == ".csv")
                    found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(source);
        }
    }
    corvane::TableCompiler compiler;
    for (const auto& file : files) {
        if (!compiler.AddFile(file)) {
            std::fprintf(stderr, "tablec: %s\n", compiler.Error().c_str());
            return 1;
        }
    }
    if (!compiler.WriteFile(argv[1])) {
        std::fprintf(stderr, "tablec: %s\n", compiler.Error().c_str());
        return 1;
    }
    return 0;
}
