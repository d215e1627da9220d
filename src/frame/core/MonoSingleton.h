#pragma once
// Component singletons: one live component of T, found in the loaded scenes or made on demand.
//
//   class MonoAsyncTask : public MonoSingleton<MonoAsyncTask> {
//   public:
//       void OnAwake() override { ... }   // instead of Awake
//   };
//   MonoAsyncTask* q = MonoAsyncTask::Instance();
//
// MonoSingleton<T>::Instance(): the current instance while its object lives; otherwise the first
// live component of T in the loaded scenes (then the keep scene); otherwise a new object named
// "_" + T's class name ("_MonoAsyncTask") with a T added, whose creation step runs before
// Instance returns. Instance_noneCreate() does the same search without making anything.
// Creation step (Awake): with no instance, this component becomes it; when another instance
// exists, this component's whole object is destroyed at once and OnAwake never runs; otherwise
// OnAwake runs.
//
// VolatileMonoSingleton<T>: the latest created component of T is the instance (OnAwaken runs
// after it took the place); when that component is destroyed the instance reads null, and
// OnAfterDestroy runs unless the application was quitting. Instance_noneCreate() never makes one.
//
// Both keep a generation-checked handle, so a destroyed instance reads null at once. Each T
// registers a reset that forgets its instance. Main thread only.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/TypeName.h"
#include "frame/core/TypeSlot.h"

template <class T>
class MonoSingleton : public km::Component {
public:
    static T* Instance() {
        if (T* found = Instance_noneCreate()) return found;
        km::GameObject* obj = km::GameObject::Create("_" + Qel::TypeName<T>());
        T* made = obj ? obj->AddComponent<T>() : nullptr;
        // An inactive target scene would defer the creation step; the instance is set either way.
        if (made && !Slot().Get()) Remember(made);
        return Slot().Get();
    }

    static T* Instance_noneCreate() {
        if (T* current = Slot().Get()) return current;
        T* found = km::SceneManager::FindFirst<T>();
        if (found) Remember(found);
        return found;
    }

    void Awake() final {
        T* self = static_cast<T*>(this);
        T* current = Slot().Get();
        if (!current) {
            Remember(self);
        } else if (current != self) {
            km::GameObject::Destroy(GetGameObject());
            return;
        }
        OnAwake();
    }

    virtual void OnAwake() {}

private:
    static km::Handle<T>& Slot() {
        return Qel::TypeSlot<MonoSingleton<T>, T, km::Handle<T>>("MonoSingleton");
    }
    static void Remember(T* t) { Slot() = km::Handle<T>(t->GetHandle().Id()); }
};

template <class T>
class VolatileMonoSingleton : public km::Component {
public:
    static T* Instance_noneCreate() { return Slot().Get(); }

    void Awake() final {
        Slot() = km::Handle<T>(GetHandle().Id());
        OnAwaken();
    }
    void OnApplicationQuit() final { isQuit_ = true; }
    void OnDestroy() final {
        // Only the current instance clears the place; an older one leaves the newer in it.
        if (Slot().Id() == GetHandle().Id()) Slot().Reset();
        if (!isQuit_) OnAfterDestroy();
    }

    virtual void OnAwaken() {}
    virtual void OnAfterDestroy() {}

private:
    static km::Handle<T>& Slot() {
        return Qel::TypeSlot<VolatileMonoSingleton<T>, T, km::Handle<T>>("VolatileMonoSingleton");
    }

    bool isQuit_ = false;
};
