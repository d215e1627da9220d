/*
 * Reuses text items by currency type: GetObj takes one from the type's list or else makes an
 * instance from a template, and RecycleObj puts an item back. The lists hold handles, not
 * pointers, so an item destroyed in the meantime reads as null and is dropped or left uncounted.
 */
#include "frame/util/ObjectPool.h"

#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "ui/TextItem.h"

namespace {

std::unique_ptr<ObjectPool>& Slot() {
    static km::Resettable<std::unique_ptr<ObjectPool>> instance("ObjectPool", km::ResetLayer::Game);
    return *instance;
}

}  // namespace

ObjectPool* ObjectPool::GetInstance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ObjectPool>();
    return slot.get();
}

km::GameObject* ObjectPool::GetObj(CurrencyType type, std::string_view objName) {
    auto& list = pool[type];
    // Items destroyed with their scene are skipped.
    while (!list.empty()) {
        // Taken from the front while RecycleObj appends at the back, so the item that has waited
        // longest goes first.
        TextItem* item = list.front().Get();
        list.erase(list.begin());
        if (item == nullptr) continue;
        km::GameObject* obj = item->GetGameObject();
        obj->SetActive(true);
        return obj;
    }
    const std::string name(objName);
    auto it = templates.find(name);
    // A null result is stored too, so a name that failed is not loaded again until OnClear.
    if (it == templates.end()) it = templates.emplace(name, TemplateLoader::Load("UnPack/" + name)).first;
    if (!it->second) return nullptr;
    km::GameObject* obj = it->second->Instantiate(nullptr);
    if (obj != nullptr) obj->SetName(name);
    return obj;
}

void ObjectPool::RecycleObj(CurrencyType type, TextItem* item) {
    if (item == nullptr) return;
    item->GetGameObject()->SetActive(false);
    pool[type].push_back(item->GetHandleAs<TextItem>());
}

void ObjectPool::OnClear() {
    pool.clear();
    templates.clear();
}

size_t ObjectPool::IdleCount(CurrencyType type) const {
    auto it = pool.find(type);
    if (it == pool.end()) return 0;
    size_t n = 0;
    for (const auto& h : it->second)
        if (h) ++n;
    return n;
}

void ObjectPool::Reset() {
    // Destroys the pool, so a pointer got from GetInstance earlier must not be used afterwards.
    Slot().reset();
}
