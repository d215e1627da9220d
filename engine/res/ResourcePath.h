#pragma once
// Resource path keys. A resource path names a file below a resource root without its extension,
// with '/' separators ("UnPack/FailPanel"); lookups ignore case. The key of a path is its
// lower-cased form with '\' turned into '/', leading "./" and '/' removed, and the extension of
// the last segment dropped (so "unpack/failpanel.json" and "UnPack/FailPanel" share one key).

#include <string>
#include <string_view>

namespace km {

std::string ResourceKey(std::string_view path);
// The last segment without extension ("Prefabs/Arm/Bow.json" -> "Bow").
std::string ResourceBaseName(std::string_view path);
std::string ToLowerAscii(std::string_view text);

}  // namespace km
