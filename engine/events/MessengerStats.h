#pragma once
// MessengerStats: counts over the messenger for soak checks (engine/events/Messenger.h).

#include <cstddef>

namespace km {

// Live listeners over every event of the messenger.
size_t MessengerListenerTotal();

}  // namespace km
