#pragma once
// The text-item pool: floating-text items of the in-round HUD kept per currency type, with their
// templates loaded by name from "UnPack/". It lives for the process; OnClear forgets its items
// and templates (the items belong to their scene) at the end of each shooting scene.
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Handle.h"
#include "frame/core/CurrencyType.h"
#include "frame/res/ObjectTemplate.h"

namespace km {
class GameObject;
}
class TextItem;

class ObjectPool {
public:
    static ObjectPool* GetInstance();

    // The type's first idle item (whatever template it came from), activated and taken out of
    // the list; otherwise a new instance of "UnPack/<objName>" named objName (the template is
    // loaded once per name, a miss is remembered too: then null).
    km::GameObject* GetObj(CurrencyType type, std::string_view objName);
    // Deactivates the item's object and appends it to the type's list.
    void RecycleObj(CurrencyType type, TextItem* item);
    // Empties both maps; the items are not destroyed.
    void OnClear();

    size_t IdleCount(CurrencyType type) const;

    static void Reset();

private:
    std::map<CurrencyType, std::vector<km::Handle<TextItem>>> pool;
    std::unordered_map<std::string, TemplateRef> templates;
};
