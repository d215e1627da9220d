/*
 * Builds one line of text per event in a shared buffer and hands it to the installed sink, or to
 * stdout when there is none. Enable, Disable and the writing part of Emit share one mutex, so
 * lines from several threads do not mix. The on/off flag and the frame number are atomics that can
 * be read without it.
 */
#include "engine/core/Trace.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/Resettable.h"

namespace km {
namespace {

struct TraceState {
    std::mutex mutex;
    std::atomic<bool> enabled{false};
    std::atomic<int64_t> frame{0};
    TraceSink sink;
    std::string line;
};

TraceState& State() {
    // Reset in place, because a mutex and atomics cannot be assigned.
    static Resettable<TraceState> state("km.core.trace", ResetLayer::Core,
                                        [](TraceState&) { Trace::Reset(); });
    return *state;
}

// Appends `text` with backslash and control characters escaped, so a line stays one line.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char ch : text) {
        // Unsigned, so UTF-8 bytes from 0x80 up cannot turn negative and pass for control
        // characters.
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "\\x";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xf];
                } else {
                    out += ch;
                }
        }
    }
}

}  // namespace

void Trace::Enable(TraceSink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
    s.enabled = true;
}

void Trace::Disable() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.enabled = false;
    s.sink = {};
}

bool Trace::Enabled() {
    return State().enabled.load(std::memory_order_relaxed);
}

void Trace::Emit(std::string_view kind, std::string_view name, std::string_view details) {
    auto& s = State();
    if (!s.enabled.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s.mutex);
    // Checked again because Disable may have run between the first check and the lock.
    if (!s.enabled) return;
    s.line.clear();
    s.line += 'f';
    s.line += std::to_string(s.frame.load());
    s.line += ' ';
    AppendEscaped(s.line, kind);
    s.line += ' ';
    AppendEscaped(s.line, name);
    if (!details.empty()) {
        s.line += ' ';
        AppendEscaped(s.line, details);
    }
    if (s.sink) {
        // Runs with the mutex held, so a sink must not call Emit, Enable or Disable. The view
        // points into the reused buffer and holds only during the call.
        s.sink(s.line);
    } else {
        std::fwrite(s.line.data(), 1, s.line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

void Trace::SetFrame(int64_t frame) {
    State().frame = frame;
}
int64_t Trace::Frame() {
    return State().frame;
}

void Trace::Reset() {
    Disable();
    SetFrame(0);
}

}  // namespace km
