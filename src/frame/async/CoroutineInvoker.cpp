/*
 * Starts routines on one shared holder object and stops them when a scene loads. Execute gets the
 * holder through a process-wide handle and makes it when that handle yields nothing; the holder
 * hooks the scene-loaded event in Awake and unhooks it in OnDestroy.
 */
#include "frame/async/CoroutineInvoker.h"

#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {

km::Handle<CoroutineInvokerHolder>& HolderSlot() {
    static km::Resettable<km::Handle<CoroutineInvokerHolder>> holder("CoroutineInvoker",
                                                                     km::ResetLayer::Game);
    return *holder;
}

}  // namespace

void CoroutineInvokerHolder::Awake() {
    km::SceneManager::KeepAcrossLoads(GetGameObject());
    // The callback captures a handle, not `this`, so a call made after the object is gone finds
    // null and does nothing.
    km::Handle<km::GameObject> host = GetGameObject()->GetHandle();
    loaded_ = km::SceneManager::SceneLoaded().Add([host](const km::Scene*, km::LoadMode) {
        if (km::GameObject* obj = host.Get()) km::Routines::StopAll(obj);
    });
}

void CoroutineInvokerHolder::OnDestroy() {
    km::SceneManager::SceneLoaded().Remove(loaded_);
}

CoroutineInvokerHolder* CoroutineInvoker::Holder() {
    auto& slot = HolderSlot();
    // A handle to a destroyed holder gives null, so the next call makes a new one.
    if (CoroutineInvokerHolder* h = slot.Get()) return h;
    km::GameObject* obj = km::GameObject::Create(kHolderName);
    CoroutineInvokerHolder* made = obj ? obj->AddComponent<CoroutineInvokerHolder>() : nullptr;
    if (made) slot = km::Handle<CoroutineInvokerHolder>(made->GetHandle().Id());
    return made;
}

km::RoutineHandle CoroutineInvoker::Execute(km::Routine routine) {
    CoroutineInvokerHolder* holder = Holder();
    if (!holder) return {};
    return km::Routines::Start(holder->GetGameObject(), std::move(routine));
}
