#pragma once
// Load-mode flags of the resource loader.
//
//   No_Cache 1       neither read nor write the object cache
//   Cache 2          asynchronous loads write their result into the object cache
//   Template 4       from the built-in resources; cancels BundleFile
//   BundleFile 8     from the bundle file <persistent root>/<path>.ab, unless Template is set
//   SceneAdditive 16 scene loads add the scene instead of replacing the loaded ones
//
// The bundle route is taken exactly when (mode & 12) == 8. Modes in use: 5, 4, 9 and 24.

#include <cstdint>

namespace Qel::Loader {

enum class ResCacheMode : int32_t {
    No_Cache = 1,
    Cache = 2,
    Template = 4,
    BundleFile = 8,
    SceneAdditive = 16,
};

constexpr ResCacheMode operator|(ResCacheMode a, ResCacheMode b) {
    return static_cast<ResCacheMode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr int32_t operator&(ResCacheMode a, ResCacheMode b) {
    return static_cast<int32_t>(a) & static_cast<int32_t>(b);
}

class ResCacheModeExt {
public:
    // Every bit of `test` is set in `flags`.
    static constexpr bool IsSet(ResCacheMode flags, ResCacheMode test) {
        return (flags & test) == static_cast<int32_t>(test);
    }
    // Whether the bundle route applies.
    static constexpr bool loadFlag(ResCacheMode mode) { return (static_cast<int32_t>(mode) & 12) == 8; }
};

}  // namespace Qel::Loader
