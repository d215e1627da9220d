// tabledump FILE TABLE [KEY]: prints the rows of one table of a table file (or the row under
// KEY) as one JSON object per line, keyed by the row record's field names.
// Exit codes: 0 printed, 1 the file did not load or has no such row, 2 wrong arguments.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "data/tables/DataManager.h"
#include "data/tables/TableLoad.h"

namespace {

void AppendJson(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                else
                    out += c;
        }
    }
    out += '"';
}

void AppendJson(std::string& out, int32_t v) {
    out += std::to_string(v);
}
void AppendJson(std::string& out, float v) {
    out += std::isfinite(v) ? fmt::format("{}", v) : "null";
}

template <class T>
void AppendJson(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        AppendJson(out, list[i]);
    }
    out += ']';
}

template <class Row>
std::string RowJson(const Row& row) {
    std::string out = "{";
    Row::VisitFields(row, [&](int index, const char* name, const auto& field) {
        if (index) out += ',';
        AppendJson(out, std::string_view(name));
        out += ':';
        AppendJson(out, field);
    });
    return out + "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: tabledump FILE TABLE [KEY]\n");
        return 2;
    }
    bool byKey = argc == 4;
    int32_t key = 0;
    if (byKey) {
        const std::string_view text = argv[3];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (ec != std::errc() || end != text.data() + text.size()) {
            std::fprintf(stderr, "tabledump: KEY must be an integer: %s\n", argv[3]);
            return 2;
        }
    }
    if (!corvane::TableData().VisitTable(argv[2], [](const auto&) {})) {
        std::fprintf(stderr, "tabledump: no table named %s\n", argv[2]);
        return 2;
    }
    auto request = ReadTableFileNow(argv[1]);
    if (!request->Error().empty()) {
        std::fprintf(stderr, "tabledump: %s\n", request->Error().c_str());
        return 1;
    }
    TableFileResult result = DataManager::Stream2Config(request->TakeBytes());
    if (!result.tables) {
        if (result.state != tabfile::FileState::OK)
            std::fprintf(stderr, "%s failing field: %s (%s)\n", result.error.c_str(),
                         tabfile::FileStateField(result.state), tabfile::FileStateName(result.state));
        else
            std::fprintf(stderr, "tabledump: %s\n", result.error.c_str());
        return 1;
    }
    bool found = false;
    result.tables->VisitTable(argv[2], [&](const auto& rows) {
        for (const auto& row : rows) {
            if (byKey && row.Key() != key) continue;
            std::printf("%s\n", RowJson(row).c_str());
            found = true;
            if (byKey) break;
        }
    });
    int code = 0;
    if (byKey && !found) {
        std::fprintf(stderr, "tabledump: %s has no row %d\n", argv[2], key);
        code = 1;
    }
    // The process ends here: its exit takes the rows back whole, quicker than freeing them one
    // by one (a large file holds millions of them).
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
