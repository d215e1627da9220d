#pragma once
// The request layer's service: an empty plain singleton.

#include "frame/core/Singleton.h"

namespace Qel::Network {

class HttpService : public Singleton<HttpService> {};

}  // namespace Qel::Network
