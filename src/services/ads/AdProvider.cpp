/*
 * Looks up an event handler by name, converts the text arguments to its parameter kinds and runs
 * it. Conversion finishes before the call, so a handler never sees partly parsed arguments.
 */
#include "services/ads/AdProvider.h"

#include <charconv>

#include "engine/core/Log.h"

bool AdProvider::InvokeEvent(std::string_view funcName, const std::vector<std::string>& strArgs) {
    for (const EventHandler& h : EventHandlers()) {
        if (h.name != funcName) continue;
        // The first entry with the name decides; a wrong count does not move on to a later one.
        if (h.params.size() != strArgs.size()) {
            km::Log::Warningf("AdProvider: {} takes {} arguments, not {}", funcName, h.params.size(),
                              strArgs.size());
            return false;
        }
        std::vector<Arg> args(strArgs.size());
        for (size_t i = 0; i < strArgs.size(); ++i) {
            if (h.params[i] == Param::Text) {
                args[i].text = strArgs[i];
                continue;
            }
            const std::string& s = strArgs[i];
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), args[i].number);
            // Both checks are needed: "12x" parses as 12 but stops before the end, while an empty
            // or overflowing text sets ec.
            if (ec != std::errc() || end != s.data() + s.size()) {
                km::Log::Warningf("AdProvider: {} argument {} '{}' is not an integer", funcName, i + 1, s);
                return false;
            }
        }
        h.run(args);
        return true;
    }
    km::Log::Warningf("AdProvider: no event handler named '{}'", funcName);
    return false;
}
