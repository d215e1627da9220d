/*
 * Ids come from one process-wide atomic counter that starts at 1.
 */
#include "engine/core/InstanceId.h"

#include <atomic>

namespace km {

int32_t NextInstanceId() {
    static std::atomic<int32_t> next{1};
    return next.fetch_add(1);
}

}  // namespace km
