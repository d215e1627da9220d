#pragma once
// A messenger event name hashed once (64-bit FNV-1a). The id keeps a view of its name for logs
// and traces, so build ids from string literals or other long-lived texts:
//
//   inline constexpr km::EventId kTargetDead{"TARGET_DEAD"};
//
// Any string view converts implicitly (hashed at the call, without allocating).

#include <cstdint>
#include <string_view>

namespace km {

constexpr uint64_t HashEventName(std::string_view name) {
    uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

class EventId {
public:
    constexpr EventId() = default;
    constexpr EventId(std::string_view name) : hash_(HashEventName(name)), name_(name) {}
    constexpr EventId(const char* name) : EventId(std::string_view(name)) {}

    constexpr uint64_t Hash() const { return hash_; }
    constexpr std::string_view Name() const { return name_; }

private:
    uint64_t hash_ = HashEventName({});
    std::string_view name_;
};

}  // namespace km
