#pragma once
// The one parse of outside JSON text (resource documents, bundle manifests, the layer table,
// records): a value, or nothing with the reason, never an exception.
//
//   std::string why;
//   std::optional<nlohmann::json> doc = km::json::ParseText<nlohmann::json>(text, why);
//   if (!doc) Log::Errorf("{}: {}", file, why);
//
// Refused: text that is not JSON (invalid UTF-8 and unescaped control characters included), a
// number outside the double range ("1e400"), and arrays or objects nested deeper than
// kMaxDepth. Readers walk documents recursively (and copying or printing a value recurses
// too), so the depth cap is what keeps a hostile 100,000-deep text from overflowing the stack.
//
// A reader that walks a parsed value can still meet the library's exceptions (a get<T>() or
// value() of the wrong type); it catches `nlohmann::json::exception` at its boundary and turns
// it into its one failure line (Describe gives the text).

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace km::json {

inline constexpr int kMaxDepth = 256;

// Depth of the deepest array or object of the text, counting no further than `limit` + 1
// (brackets inside strings are skipped; the text need not be valid JSON).
int NestingDepth(std::string_view text, int limit = kMaxDepth);

// The library's message without its "[json.exception...]" prefix.
std::string Describe(const nlohmann::json::exception& e);

template <class J>
std::optional<J> ParseText(std::string_view text, std::string& error) {
    if (NestingDepth(text) > kMaxDepth) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = Describe(e);
        return std::nullopt;
    }
}

}  // namespace km::json
