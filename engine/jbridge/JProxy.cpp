/*
 * Builds a proxy as a plain object with an empty method table, so calls by name reach its handler.
 */
#include "engine/jbridge/JProxy.h"

namespace km::jni {

Ref NewProxy(std::string interfaceName, ProxyHandler handler) {
    auto proxy = std::make_shared<Object>("$Proxy");
    proxy->SetProxy(std::move(interfaceName), std::move(handler));
    return proxy;
}

}  // namespace km::jni
