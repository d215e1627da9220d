// The unzip's entry-name check. The input is the name, optionally followed by a NUL and the
// prefix to remove. An accepted name is relative, has no "." or ".." part and no empty part,
// keeps its folder mark, and is accepted again unchanged ("/" is a folder entry naming the
// target folder itself).
#include "../FuzzTarget.h"
#include "frame/archive/UnZipClass.h"

KM_FUZZ_TARGET(entry_name) {
    const std::string_view text = km::fuzz::Text(input);
    const size_t nul = text.find('\0');
    const std::string name(text.substr(0, nul));
    const std::string exclude =
        nul == std::string_view::npos ? std::string() : std::string(text.substr(nul + 1));
    std::string why;
    const std::string safe = UnZipClass::SafeEntryName(name, exclude, why);
    if (safe.empty()) {
        FUZZ_CHECK(!why.empty());
        return;
    }
    const bool folder = safe.back() == '/';
    FUZZ_CHECK(folder == (!name.empty() && (name.back() == '/' || name.back() == '\\')));
    if (safe == "/") return;  // a folder entry naming the target folder itself
    const std::string_view body =
        folder ? std::string_view(safe).substr(0, safe.size() - 1) : std::string_view(safe);
    FUZZ_CHECK(!body.empty());
    FUZZ_CHECK(safe.find('\\') == std::string::npos);
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('/', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view part = body.substr(start, end - start);
        FUZZ_CHECK(!part.empty() && part != "." && part != "..");
        start = end + 1;
    }
    std::string again;
    FUZZ_CHECK(UnZipClass::SafeEntryName(safe, "", again) == safe);
}
