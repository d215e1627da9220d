#pragma once
// A keyed store of framework objects, and the store of every mediator a plug created (by name).

#include <map>
#include <memory>
#include <string>

#include "engine/mvc/Mediator.h"

template <class K, class V>
class BasicObjcetManager {
public:
    // Stores the value under the key, replacing an earlier one; true when the key was new.
    bool signIn(const K& key, V value) {
        auto [it, added] = collection.insert_or_assign(key, std::move(value));
        return added;
    }
    // Removes the key; true when it was present.
    bool signOut(const K& key) { return collection.erase(key) > 0; }
    // The value under the key, or null.
    const V* find(const K& key) const {
        auto it = collection.find(key);
        return it == collection.end() ? nullptr : &it->second;
    }
    size_t size() const { return collection.size(); }

    std::map<K, V> collection;
};

class MediatorManager : public BasicObjcetManager<std::string, std::shared_ptr<km::Mediator>> {};
