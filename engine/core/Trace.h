#pragma once
// The runner's trace: one line per observable event, `f<frame> <kind> <name> [details]`.
// Kinds in use: scene notify event ui sound install battle analytics save error shot sdk net.
// Thread-safe; lines from other threads carry the frame number current at the time.
//
// Line form: fields are separated by one space. Kinds and names hold no spaces, except in
// `error` lines, whose name is the logged message and runs to the end of the line. Details are
// the rest of the line. Every event is exactly one line: a backslash is written `\\`, newline,
// carriage return and tab `\n` `\r` `\t`, any other control character `\xHH` (lower-case hex);
// other bytes (UTF-8 included) pass unchanged.

#include <cstdint>
#include <functional>
#include <string_view>

namespace km {

using TraceSink = std::function<void(std::string_view line)>;

class Trace {
public:
    // Turns the trace on with a sink (empty sink: stdout). Off by default.
    static void Enable(TraceSink sink = {});
    static void Disable();
    static bool Enabled();

    // Written as `f<frame> <kind> <name>` plus ` <details>` when details are not empty.
    static void Emit(std::string_view kind, std::string_view name, std::string_view details = {});

    // The frame loop sets the frame number that prefixes the lines (0 before the first frame).
    static void SetFrame(int64_t frame);
    static int64_t Frame();

    // Off, frame 0; the service registry's reset ("km.core.trace") does this too.
    static void Reset();
};

}  // namespace km
