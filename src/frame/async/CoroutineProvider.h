#pragma once
// The component on which code that is not a component starts the engine's routines (the
// resource loader, the sound loader, the battle loader):
//
//   km::Routines::Start(CoroutineProvider::Instance()->GetGameObject(), LoadSteps(), "load");
//
// A component singleton; when created it attaches itself under the object tagged "Global" when
// there is one, so its routines survive scene loads with it.

#include "frame/async/MonoAsyncTask.h"
#include "frame/core/MonoSingleton.h"

class CoroutineProvider : public MonoSingleton<CoroutineProvider> {
public:
    void OnAwake() override { MonoAsyncTask::AttachUnderGlobal(GetGameObject()); }
};
