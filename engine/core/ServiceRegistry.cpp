#include "engine/core/ServiceRegistry.h"

#include <mutex>
#include <vector>

namespace km {
namespace {

struct Entry {
    std::string name;
    ResetLayer layer;
    std::function<void()> reset;
    bool setup = false;  // runs after the resets, oldest first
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

namespace {
void Register(const std::string& name, ResetLayer layer, std::function<void()> fn, bool setup) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& e : s.entries) {
        if (e.name == name) {
            e.layer = layer;
            e.reset = std::move(fn);
            e.setup = setup;
            return;
        }
    }
    s.entries.push_back({name, layer, std::move(fn), setup});
}
}  // namespace

void ServiceRegistry::RegisterReset(const std::string& name, ResetLayer layer, std::function<void()> reset) {
    Register(name, layer, std::move(reset), false);
}

void ServiceRegistry::RegisterSetup(const std::string& name, std::function<void()> setup) {
    Register(name, ResetLayer::Core, std::move(setup), true);
}

bool ServiceRegistry::HasReset(const std::string& name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& e : s.entries)
        if (e.name == name) return true;
    return false;
}

void ServiceRegistry::ResetAll() {
    // Resets run on a copy, outside the registry's lock: a reset may register another service,
    // and a reset that takes a lock of its own must not nest it inside this one (code holding
    // that lock may register a state on first use, nesting the two the other way).
    std::vector<Entry> copy;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        copy = s.entries;
    }
    for (int layer = static_cast<int>(ResetLayer::Game); layer >= static_cast<int>(ResetLayer::Core); --layer)
        for (auto it = copy.rbegin(); it != copy.rend(); ++it)
            if (!it->setup && static_cast<int>(it->layer) == layer && it->reset) it->reset();
    for (auto& e : copy)
        if (e.setup && e.reset) e.reset();
}

}  // namespace km
