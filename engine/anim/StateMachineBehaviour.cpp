/*
 * Keeps a process-wide table from type name to factory and makes behaviours from it. Register
 * fills the table, refusing empty names, empty factories and duplicates; Create looks a name up
 * and calls its factory.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

#include "engine/core/Log.h"

namespace km {
namespace {

// Built on first call, so registrations from static initialisers work in whatever order they run.
// The transparent comparison lets lookups take a string_view.
std::map<std::string, StateBehaviourFactory, std::less<>>& Types() {
    // Types are registered during static initialisation and live as long as the program.
    static auto* types = new std::map<std::string, StateBehaviourFactory, std::less<>>();
    return *types;
}

}  // namespace

bool StateBehaviourRegistry::Register(std::string name, StateBehaviourFactory factory) {
    if (name.empty() || !factory) return false;
    auto& types = Types();
    if (types.count(name)) {
        Log::Errorf("state behaviour '{}' is registered twice; the first registration stays", name);
        return false;
    }
    types.emplace(std::move(name), std::move(factory));
    return true;
}

bool StateBehaviourRegistry::Has(std::string_view name) {
    return Types().find(name) != Types().end();
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    if (it == types.end()) return nullptr;
    return it->second();
}

}  // namespace km
