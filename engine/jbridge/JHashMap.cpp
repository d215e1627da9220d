/*
 * Backs the Java hash map with a list of text pairs guarded by a mutex. Objects come from the
 * class constructor set here, each carries its own "put", and HashMapEntries reads the result back
 * as a copy.
 */
#include "engine/jbridge/JHashMap.h"

#include <mutex>

#include "engine/jbridge/JClasses.h"
#include "engine/jbridge/JObject.h"

namespace km::jni {

namespace {

class HashMapObject final : public Object {
public:
    HashMapObject() : Object("java.util.HashMap") {
        Methods().Add("put", {Kind::Object, Kind::Object}, Kind::Object,
                      [this](std::span<const Value> args) { return Put(AsText(args[0]), AsText(args[1])); });
    }
    // A linear search keeps put order: a=1, b=2, a=3 leaves a=3, b=2.
    Value Put(std::string key, std::string value) {
        std::lock_guard lock(lock_);
        for (auto& [k, v] : entries_)
            if (k == key) {
                v = std::move(value);
                return {};
            }
        entries_.emplace_back(std::move(key), std::move(value));
        return {};
    }
    MapEntries Entries() const {
        std::lock_guard lock(lock_);
        return entries_;
    }

private:
    mutable std::mutex lock_;
    MapEntries entries_;
};

}  // namespace

MapEntries HashMapEntries(const Ref& map) {
    if (auto* m = dynamic_cast<HashMapObject*>(map.get())) return m->Entries();
    return {};
}

// Only the constructor goes on the class; "put" is an instance method, added as each object is
// built.
void DefineHashMapClass(JClass& cls) {
    cls.SetConstructor([] { return std::make_shared<HashMapObject>(); });
}

}  // namespace km::jni
