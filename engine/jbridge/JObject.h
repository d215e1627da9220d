#pragma once
// A Java object as the bridge holds it: its class name, its fields, its methods (JMethodTable.h)
// and, for a proxy, the interface it implements and the handler that answers every method the
// table lacks by name (JProxy.h). Objects are shared handles (Ref); the bridge never frees what
// another side still holds.
//
//   Ref o = std::make_shared<Object>("android.os.Vibrator");
//   o->Methods().Add("vibrate", {Kind::Long}, Kind::Void, [](auto args) { ...; return Value{}; });
//   o->Call("vibrate", args);
//
// A call of a method the object lacks (by name and argument kinds) writes one error line naming
// the class and the method and returns the default result (Void); it never throws.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/jbridge/JMethodTable.h"
#include "engine/jbridge/JValue.h"

namespace km::jni {

// One method found through the raw call interface; null when the lookup failed.
struct MethodId {
    const MethodEntry* entry = nullptr;
    explicit operator bool() const { return entry != nullptr; }
};

// Answers a proxy's methods by name.
using ProxyHandler = std::function<Value(std::string_view method, std::span<const Value> args)>;

class Object {
public:
    explicit Object(std::string className) : className_(std::move(className)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& ClassName() const { return className_; }
    // The text of a Java string object; empty for any other object.
    virtual std::string Text() const { return {}; }

    // Fields: thread-safe.
    void SetField(const std::string& name, Value value);
    // The field's value; Void (one error line naming class and field) when it has none.
    Value GetField(const std::string& name) const;

    MethodTable& Methods() { return methods_; }
    // By name and argument kinds (then the proxy handler); see the header note.
    Value Call(std::string_view method, std::span<const Value> args = {});
    // The raw call interface: a method by name and JNI signature, and a call through it.
    MethodId GetMethodId(std::string_view method, std::string_view signature) const;
    Value CallMethod(MethodId id, std::span<const Value> args);

    // Proxies (JProxy.h).
    void SetProxy(std::string interfaceName, ProxyHandler handler);
    bool Implements(std::string_view interfaceName) const {
        return !iface_.empty() && iface_ == interfaceName;
    }

private:
    std::string className_;
    MethodTable methods_;
    std::string iface_;
    ProxyHandler handler_;
    mutable std::mutex fieldsLock_;
    std::map<std::string, Value> fields_;
};

}  // namespace km::jni
