#pragma once
// Instance ids: positive, unique for the process and never reused. Objects, components, assets and
// whatever the game keys the same way (its templates) take theirs here. Thread-safe; never reset,
// so an id handed out before a service reset cannot come back after it.

#include <cstdint>

namespace km {

int32_t NextInstanceId();

}  // namespace km
