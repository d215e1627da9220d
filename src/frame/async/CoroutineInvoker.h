#pragma once
// A routine host whose routines end at every scene load:
//
//   km::RoutineHandle h = CoroutineInvoker::Execute(Blink());
//
// The holder is a component on an object named "COROUTINE_INVOKER_HOLDER", made on first use,
// kept across scene loads and subscribed to the scene-loaded event; at every scene load (single
// or additive) it stops all routines running on it. Main thread only.

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

class CoroutineInvokerHolder : public km::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    km::CallbackToken loaded_;
};

class CoroutineInvoker {
public:
    static constexpr const char* kHolderName = "COROUTINE_INVOKER_HOLDER";

    // Starts the routine on the holder (making the holder when there is none).
    static km::RoutineHandle Execute(km::Routine routine);
    static CoroutineInvokerHolder* Holder();
};
