#pragma once
// The base of a user-centre request: its number.

#include "services/net/network/HttpRequestNo.h"

namespace Qel::Network {

class BaseHttpRequest {
public:
    virtual ~BaseHttpRequest() = default;

protected:
    HttpRequestNo _no = HttpRequestNo::Common_Http_Request;
};

}  // namespace Qel::Network
