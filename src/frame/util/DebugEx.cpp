/*
 * Puts log output and debug lines behind one switch. Log, LogWarning and LogError wrap their text
 * in a colour tag before km::Log gets it, LogException passes what() untagged, and DrawLine
 * appends to a bounded list that Lines returns. The switch and the list share one State, which
 * Reset puts back to enabled and empty.
 */
#include "frame/util/DebugEx.h"

#include <csignal>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace Qel::Util {
namespace {

struct State {
    bool enableDebug = true;
    std::vector<DebugEx::Line> lines;
};

State& S() {
    static km::Resettable<State> state("Qel::Util::DebugEx", km::ResetLayer::Game);
    return *state;
}

std::string Colored(std::string_view message, std::string_view color) {
    return fmt::format("<color={}>{}</color>", color, message);
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Linux gives the tracing process here, 0 for none; 10 is the length of "TracerPid:", and
        // stoi skips the blank after it.
        if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
    }
    return false;
}

}  // namespace

// Refers into the shared state, so the assignment in Reset also turns this switch back on.
bool& DebugEx::EnableDebug = S().enableDebug;

void DebugEx::Log(std::string_view message, std::string_view color) {
    if (EnableDebug) km::Log::Info(Colored(message, color));
}

void DebugEx::LogWarning(std::string_view message, std::string_view color) {
    if (EnableDebug) km::Log::Warning(Colored(message, color));
}

void DebugEx::LogError(std::string_view message, std::string_view color) {
    if (EnableDebug) km::Log::Error(Colored(message, color));
}

void DebugEx::LogException(const std::exception& exception) {
    if (EnableDebug) km::Log::Error(exception.what());
}

void DebugEx::Break() {
    // With no debugger to catch it, SIGTRAP would by default end the process.
    if (DebuggerAttached()) std::raise(SIGTRAP);
}

void DebugEx::DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color, float duration,
                       bool depthTest) {
    if (!EnableDebug) return;
    auto& lines = S().lines;
    // When the list is full, the oldest line makes room for the new one.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin());
    lines.push_back({start, end, color, duration, depthTest});
}

const std::vector<DebugEx::Line>& DebugEx::Lines() {
    return S().lines;
}

void DebugEx::Reset() {
    S() = State{};
}

}  // namespace Qel::Util
