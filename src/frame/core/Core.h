#pragma once
// The framework's registry: the services it builds and the start-up phase.
//
//   QelCore::Core::defaultRun();   // phase 1: the mediator registry
//   QelCore::Core::Initialize();   // phase 2: the services, in a fixed order (Core.cpp)
//
// Both do nothing once the phase is 2, so the framework is built once per process (the service
// registry's reset puts the phase back to none and forgets the services; it destroys none of
// them: each service has its own reset).
//
// Extending Initialize: a subsystem whose service belongs to the set-up adds its field here and
// its step at the marked place in Core::Initialize (Core.cpp), keeping the order documented there.
// Main thread only; the fields may be read from the worker once Initialize has returned.

#include <memory>

#include "frame/res/DetectHardware.h"

#include "engine/scene/Handle.h"
#include "frame/mvc/MediatorManager.h"

class AsyncTask;
class MonoAsyncTask;
namespace Qel::FSM {
class DeviceFSM;
class GamePlayFSM;
}  // namespace Qel::FSM
namespace Qel::Data {
class DataCore;
}
namespace Qel::Loader {
class ResLoaderMgr;
}
namespace Qel::Sound {
class SoundManager;
}

namespace QelCore {

class Core {
public:
    enum class Init_Phase { none = 0, phase_default = 1, phase_finish = 2 };

    // Null (and phase none) until set up, and again after the service registry's reset.
    static Qel::FSM::DeviceFSM*& DevFSM;
    static Qel::FSM::GamePlayFSM*& GameFSM;
    static Qel::Data::DataCore*& DCore;
    static km::Handle<MonoAsyncTask>& MonoTask;
    static AsyncTask*& ThreadTask;
    static std::unique_ptr<MediatorManager>& MediatorMgr;
    static Qel::Loader::ResLoaderMgr*& ResLoader;
    static Qel::Sound::SoundManager*& Sound;
    static Init_Phase& phase;
    static std::unique_ptr<DetectHardware>& hardware;

    // Unless the phase is 2: a new mediator registry, phase 1.
    static void defaultRun();
    // Unless the phase is 2: builds the services in order, then phase 2.
    static void Initialize();
};

}  // namespace QelCore
