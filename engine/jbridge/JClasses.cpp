/*
 * Keeps a process-wide registry of named classes and their static fields, and routes static calls,
 * field reads and object creation through it. The entry points share one registry behind one
 * mutex, held only while the maps are touched; the class methods and constructors themselves run
 * unlocked. Static values sit in a separate map keyed by class and field, not inside the class
 * objects.
 */
#include "engine/jbridge/JClasses.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/jbridge/JHashMap.h"

namespace km::jni {

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<JClass>, std::less<>> classes;
    std::map<std::string, Value, std::less<>> statics;  // "class#field"
    Registry() { DefineHashMapClass(Define("java.util.HashMap")); }
    // Takes no lock: the constructor runs it before anyone else can see the registry, and
    // Classes::Define calls it with the non-recursive mutex already held.
    JClass& Define(const std::string& name) {
        auto& c = classes[name];
        if (!c) c = std::make_shared<JClass>(name);
        return *c;
    }
};

Registry& Reg() {
    static Resettable<std::unique_ptr<Registry>> r("km.jbridge.classes", ResetLayer::Systems,
                                                   [] { return std::make_unique<Registry>(); });
    return **r;
}

// Returns a shared handle, not a reference, so a class being called stays alive even if Replace
// swaps it out meanwhile.
std::shared_ptr<JClass> Find(std::string_view name, std::string_view what) {
    Registry& r = Reg();
    {
        std::lock_guard lock(r.lock);
        if (auto it = r.classes.find(name); it != r.classes.end()) return it->second;
    }
    Log::Errorf("jbridge: no class {} (for {})", name, what);
    return nullptr;
}

std::string StaticKey(std::string_view className, std::string_view field) {
    return std::string(className) + "#" + std::string(field);
}

}  // namespace

JClass& JClass::SetStatic(const std::string& field, Value value) {
    Classes::SetStatic(name_, field, std::move(value));
    return *this;
}

JClass& Classes::Define(const std::string& name) {
    Registry& r = Reg();
    std::lock_guard lock(r.lock);
    return r.Define(name);
}

JClass& Classes::Replace(const std::string& name) {
    Registry& r = Reg();
    std::lock_guard lock(r.lock);
    const std::string prefix = name + "#";
    // Keys are sorted, so the fields of one class lie side by side from the prefix on. The "#"
    // keeps "a.B" from also erasing "a.BC#x".
    for (auto it = r.statics.lower_bound(prefix); it != r.statics.end() && it->first.rfind(prefix, 0) == 0;)
        it = r.statics.erase(it);
    auto& c = r.classes[name];
    c = std::make_shared<JClass>(name);
    return *c;
}

bool Classes::Has(std::string_view name) {
    Registry& r = Reg();
    std::lock_guard lock(r.lock);
    return r.classes.find(name) != r.classes.end();
}

Value Classes::CallStatic(std::string_view className, std::string_view method, std::span<const Value> args) {
    const std::shared_ptr<JClass> c = Find(className, method);
    if (!c) return {};
    // Runs after Find has released the lock, so a method may itself call back into Classes.
    if (const MethodEntry* e = c->statics_.Select(method, args)) return e->fn(args);
    Log::Errorf("jbridge: no static method {}{} in class {}", method, KindList(args), className);
    return {};
}

Value Classes::GetStatic(std::string_view className, std::string_view field) {
    if (!Find(className, field)) return {};
    Registry& r = Reg();
    {
        // Find has already locked and unlocked, so locking again here cannot deadlock. The value
        // is copied out under the lock.
        std::lock_guard lock(r.lock);
        if (auto it = r.statics.find(StaticKey(className, field)); it != r.statics.end()) return it->second;
    }
    Log::Errorf("jbridge: no static field {} in class {}", field, className);
    return {};
}

// Does not check that the class exists; a field stored early becomes readable once its class is
// defined.
void Classes::SetStatic(std::string_view className, const std::string& field, Value value) {
    Registry& r = Reg();
    std::lock_guard lock(r.lock);
    r.statics[StaticKey(className, field)] = std::move(value);
}

Ref Classes::NewObject(std::string_view className) {
    const std::shared_ptr<JClass> c = Find(className, "<init>");
    if (!c) return nullptr;
    if (!c->make_) {
        Log::Errorf("jbridge: no constructor <init>() in class {}", className);
        return nullptr;
    }
    return c->make_();
}

}  // namespace km::jni
