#pragma once
// The Java classes the bridge can reach, by name: each with its static methods (chosen by name
// and argument kinds, JMethodTable.h), its static fields and, when it can be built with no
// arguments, a constructor. The other side of the bridge (the Android side, or a stand-in for
// it) defines its classes here; game code finds them by name.
//
//   km::jni::Classes::Define("android.os.Build").SetStatic("DEVICE", std::string("generic"));
//   km::jni::Value v = km::jni::Classes::GetStatic("android.os.Build", "DEVICE");
//   km::jni::Classes::CallStatic("com.example.Kt", "ping", {});
//
// A class or method that is not there is an installation error: one error line naming the class
// and the method (or field), and the default result (Void, a null object); nothing throws.
// "java.util.HashMap" is always defined (JHashMap.h). Thread-safe; the reset ("km.jbridge.classes",
// Systems layer) forgets every class but the built-in ones.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/jbridge/JMethodTable.h"
#include "engine/jbridge/JValue.h"

namespace km::jni {

class JClass {
public:
    explicit JClass(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    MethodTable& Statics() { return statics_; }
    const MethodTable& Statics() const { return statics_; }
    JClass& SetStatic(const std::string& field, Value value);
    JClass& SetConstructor(std::function<Ref()> make) {
        make_ = std::move(make);
        return *this;
    }

private:
    friend class Classes;
    std::string name_;
    MethodTable statics_;
    std::function<Ref()> make_;
};

class Classes {
public:
    // The class of that name, made empty when it is new. Define a class fully before calling it.
    static JClass& Define(const std::string& name);
    // A fresh empty class of that name in place of the old one (its methods and static fields
    // gone), for a side that defines its classes anew.
    static JClass& Replace(const std::string& name);
    static bool Has(std::string_view name);
    static Value CallStatic(std::string_view className, std::string_view method,
                            std::span<const Value> args = {});
    static Value GetStatic(std::string_view className, std::string_view field);
    static void SetStatic(std::string_view className, const std::string& field, Value value);
    // A new object of the class through its no-argument constructor; null (one error line) when
    // the class or its constructor is missing.
    static Ref NewObject(std::string_view className);
};

}  // namespace km::jni
