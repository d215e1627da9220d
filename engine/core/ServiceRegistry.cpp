#include "engine/core/ServiceRegistry.h"

#include <mutex>
#include <vector>

namespace km {
namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

struct RegistryState {
    std::recursive_mutex mutex;
    std::vector<Entry> entries;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

void ServiceRegistry::RegisterReset(const std::string& name, std::function<void()> reset) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& e : s.entries) {
        if (e.name == name) {
            e.reset = std::move(reset);
            return;
        }
    }
    s.entries.push_back({name, std::move(reset)});
}

bool ServiceRegistry::HasReset(const std::string& name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& e : s.entries)
        if (e.name == name) return true;
    return false;
}

void ServiceRegistry::ResetAll() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Copy: a reset may register another service.
    std::vector<Entry> copy = s.entries;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (it->reset) it->reset();
}

}  // namespace km
