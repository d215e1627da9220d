#pragma once
// Every singleton and static registry of the engine and the game registers a reset here, so a
// test (or a fresh run in one process) starts from a clean state. `ResetAll` runs the resets in
// reverse order of registration (later services may depend on earlier ones).

#include <functional>
#include <string>

namespace km {

class ServiceRegistry {
public:
    // Registers (or replaces) the reset named `name`. Safe to call on every construction.
    static void RegisterReset(const std::string& name, std::function<void()> reset);
    static bool HasReset(const std::string& name);
    // Runs every registered reset, newest first. Resets stay registered.
    static void ResetAll();
};

}  // namespace km
