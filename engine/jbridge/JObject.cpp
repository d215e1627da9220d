/*
 * Gives a bridge object its locked fields and two ways to call it: by name and argument kinds, or
 * through a method id found earlier by signature. Only the first way falls back to the proxy
 * handler.
 */
#include "engine/jbridge/JObject.h"

#include "engine/core/Log.h"

namespace km::jni {

void Object::SetField(const std::string& name, Value value) {
    std::lock_guard lock(fieldsLock_);
    fields_[name] = std::move(value);
}

Value Object::GetField(const std::string& name) const {
    {
        std::lock_guard lock(fieldsLock_);
        if (auto it = fields_.find(name); it != fields_.end()) return it->second;
    }
    Log::Errorf("jbridge: no field {} in {}", name, className_);
    return {};
}

Value Object::Call(std::string_view method, std::span<const Value> args) {
    if (const MethodEntry* e = methods_.Select(method, args)) return e->fn(args);
    // The table goes first, so a proxy's own methods take precedence over its handler.
    if (handler_) return handler_(method, args);
    Log::Errorf("jbridge: no method {}{} in {}", method, KindList(args), className_);
    return {};
}

MethodId Object::GetMethodId(std::string_view method, std::string_view signature) const {
    MethodId id{methods_.FindBySignature(method, signature)};
    if (!id) Log::Errorf("jbridge: no method {}{} in {}", method, signature, className_);
    return id;
}

Value Object::CallMethod(MethodId id, std::span<const Value> args) {
    // Stays silent because GetMethodId has already logged the failed lookup. Argument kinds are
    // not checked here; they must fit the signature.
    if (!id) return {};
    return id.entry->fn(args);
}

void Object::SetProxy(std::string interfaceName, ProxyHandler handler) {
    iface_ = std::move(interfaceName);
    handler_ = std::move(handler);
}

}  // namespace km::jni
