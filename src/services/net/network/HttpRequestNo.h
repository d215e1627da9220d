#pragma once
// The numbers of the framework's user-centre requests.

#include <cstdint>

namespace Qel::Network {

enum class HttpRequestNo : int32_t { Internal_Control = -1, Common_Http_Request = 1 };

}  // namespace Qel::Network
