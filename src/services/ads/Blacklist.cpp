/*
 * Reads the device code once, upper-cases it and looks it up in the fixed list.
 */
#include "services/ads/Blacklist.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/Resettable.h"
#include "services/bridge/Invoker.h"

namespace {

// The optional tells "not read yet" from an empty code, so an empty answer is kept and not asked
// for again.
std::optional<std::string>& Cached() {
    static km::Resettable<std::optional<std::string>> code("Blacklist", km::ResetLayer::Game);
    return *code;
}

}  // namespace

const std::string& Blacklist::DeviceCode() {
    std::optional<std::string>& code = Cached();
    if (!code) {
        std::string text = Invoker::GetDevice();
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        code = std::move(text);
    }
    return *code;
}

bool Blacklist::Has() {
    const std::string& code = DeviceCode();
    return std::find(kDevices.begin(), kDevices.end(), code) != kDevices.end();
}
