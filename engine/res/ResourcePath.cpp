/*
 * Turns resource paths into case-insensitive lookup keys and base names by string work alone,
 * without asking the file system.
 */
#include "engine/res/ResourcePath.h"

namespace km {

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ResourceKey(std::string_view path) {
    std::string key = ToLowerAscii(path);
    for (char& c : key)
        if (c == '\\') c = '/';
    size_t start = 0;
    // Separators are already unified here, so prefixes go in any mix: ".\.//Foo\Bar.json" ends up
    // as "foo/bar".
    while (start < key.size()) {
        if (key.compare(start, 2, "./") == 0) {
            start += 2;
        } else if (key[start] == '/') {
            ++start;
        } else {
            break;
        }
    }
    key.erase(0, start);
    const size_t slash = key.rfind('/');
    const size_t dot = key.rfind('.');
    // A dot in a folder name or right after the last slash starts no extension: "a.b/c" and
    // "a/.cfg" stay whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) key.erase(dot);
    return key;
}

std::string ResourceBaseName(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

}  // namespace km
