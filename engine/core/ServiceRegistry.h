#pragma once
// Every singleton and static registry of the engine and the game registers a reset here, so a
// test (or a fresh run in one process) starts from a clean state.
//
// Resets belong to a layer, the module's place in the engine's order: Core for the modules below
// the scene, Scene for the scene, Systems for the engine modules above it, Game for the game.
// `ResetAll` runs the layers from the top down (game, systems, scene, core), so a reset may still
// use what lies below it, and inside one layer the newest reset first (later services may depend
// on earlier ones). The order therefore does not depend on which state happened to be used first
// across layers.
//
// State that a file keeps for the process is written with `Resettable` (Resettable.h), which
// builds it once and registers its reset; nothing else calls RegisterReset.

#include <functional>
#include <string>

namespace km {

enum class ResetLayer : int {
    Core = 0,     // log, trace, random source, clocks, platform, events, preferences, frame systems
    Scene = 1,    // objects, scenes, layers and what hangs off them
    Systems = 2,  // engine modules above the scene (input, routines, physics, audio, UI, ...)
    Game = 3,     // the game's singletons and static tables
};

class ServiceRegistry {
public:
    // Registers (or replaces) the reset named `name` in `layer`. Safe to call on every
    // construction.
    static void RegisterReset(const std::string& name, ResetLayer layer, std::function<void()> reset);
    // Registers (or replaces) a set-up step that wires one module into another (installing
    // plugs, say). It runs after every reset, in registration order, once all layers are clean.
    static void RegisterSetup(const std::string& name, std::function<void()> setup);
    static bool HasReset(const std::string& name);
    // Runs every registered reset: by layer from Game down to Core, newest first inside a layer;
    // then every set-up step. Resets stay registered.
    static void ResetAll();
};

}  // namespace km
