#pragma once
// TargetFx: a target's effect objects per event, and its hit effects per score zone.
//
// load(status, text): Hit goes to onlyLoadHit, every other event to generallyLoad.
// generallyLoad: the templates as TargetEffectObject loads them, then one inactive instance of
// each (in order, empty slots skipped) under `parent` (local pose kept, the parent's layer), kept
// in m_FxGameObj[status], replacing what the event had.
// onlyLoadHit("i0,i1,...&name0,name1,..."): the names (each distinct name once, in first-seen
// order) are loaded as the Hit event; each index (0 when it is not an integer) then keys the first
// Hit instance whose object name starts with its name; a later pair with the same index replaces
// the earlier. Nothing for an empty text or an empty names part.
// Nothing in play loads a target's pool. Main thread only.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/effects/TargetEffectObject.h"

class TargetFx : public TargetEffectObject<km::Template> {
public:
    using FxList = std::vector<km::Handle<km::GameObject>>;

    std::map<TargetEffStatus, FxList> m_FxGameObj;
    std::map<int32_t, km::Handle<km::GameObject>> mHitFx;

    // Where instances are placed (none: the scene root). Nothing in play sets it.
    km::Transform* parent() const;
    void parent(km::Transform* p);

    void load(TargetManager* targetMgr, TargetEffStatus status, std::string_view SpecOne) override;
    void generallyLoad(TargetManager* targetMgr, TargetEffStatus status, std::string_view SpecOne);
    void onlyLoadHit(TargetManager* targetMgr, std::string_view SpecOne);
    // The instances of an event; null when it has none.
    const FxList* getFxList(TargetEffStatus status) const;
    // Hit: the effect of `scoreIdx`, else that of index 0, else none; any other event: none.
    km::GameObject* getFxList(TargetEffStatus status, int32_t scoreIdx) const;
    // The templates dropped, every instance destroyed and m_FxGameObj emptied; mHitFx keeps its
    // entries (which then read as none).
    void clearAll() override;
    // Builds the hit effects' keys joined by ";" and discards them.
    void dump() const;

private:
    km::Handle<km::GameObject> parent_;
};
