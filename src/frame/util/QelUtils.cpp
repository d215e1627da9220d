/*
 * Logs a failed check and returns false; stopping is left to the caller.
 */
#include "frame/util/QelUtils.h"

#include <string>

#include "engine/core/Log.h"

namespace Qel::Util {

bool Utils::Assert(bool flag, std::string_view message) {
    if (flag) return true;
    km::Log::Error("obj is null." + std::string(message));
    return false;
}

}  // namespace Qel::Util
