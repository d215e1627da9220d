#pragma once
// RaveltProxy: the game's side of the platform bridge. So far: starting it and reporting the A/B
// group. Main thread only.

#include <string>

class RaveltProxy {
public:
    // Starts the bridge (idempotent).
    static void Init();
    static bool IsInitialized();
    // Sends the A/B group id text to the platform SDK.
    static void LogABTesting(const std::string& id);
    // The last group id text sent (empty before the first).
    static const std::string& LastABTesting();
};
