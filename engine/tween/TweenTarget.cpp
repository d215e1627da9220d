/*
 * Packs an object's slot index and generation into one 64-bit key, index in the high half, and
 * unpacks that key to test whether the object still resolves.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace km {
namespace {

bool ObjectAlive(uint64_t key) {
    SlotId id{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
    return detail::ResolveObject(id) != nullptr;
}

}  // namespace

TweenTarget::TweenTarget(const GameObject* object) {
    if (!object) return;
    SlotId id = object->GetHandle().Id();
    key = (uint64_t(id.index) << 32) | id.generation;
    alive = ObjectAlive;
}

}  // namespace km
