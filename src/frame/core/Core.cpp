#include "frame/core/Core.h"

#include "data/store/DataCore.h"
#include "engine/core/ServiceRegistry.h"
#include "frame/async/AsyncTask.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/core/TypeRegistry.h"
#include "frame/res/DetectHardware.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundManager.h"
#include "frame/state/DeviceFSM.h"
#include "frame/state/GamePlayFSM.h"

namespace QelCore {
namespace {

void RegisterResetOnce() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    km::ServiceRegistry::RegisterReset("QelCore.Core", km::ResetLayer::Game, [] { Core::Reset(); });
}

}  // namespace

void Core::defaultRun() {
    if (phase == Init_Phase::phase_finish) return;
    RegisterResetOnce();
    MediatorMgr = std::make_unique<MediatorManager>();
    phase = Init_Phase::phase_default;
}

void Core::Initialize() {
    if (phase == Init_Phase::phase_finish) return;
    RegisterResetOnce();
    // The fixed order of the framework's set-up. Services that do not exist yet have their place
    // marked; their subsystem adds the step there.
    iocContainer::initialize();
    DCore = &Qel::Data::DataCore::Instance();
    DCore->CreateABVersion();
    DevFSM = &Qel::FSM::DeviceFSM::Instance();
    GameFSM = &Qel::FSM::GamePlayFSM::Instance();
    if (MonoAsyncTask* queue = MonoAsyncTask::Instance())
        MonoTask = km::Handle<MonoAsyncTask>(queue->GetHandle().Id());
    ThreadTask = &AsyncTask::Instance();
    ResLoader = &Qel::Loader::ResLoaderMgr::Instance();
    Sound = &Qel::Sound::SoundManager::Instance();
    iocContainer::deInitialize();
    phase = Init_Phase::phase_finish;
    hardware = std::make_unique<DetectHardware>();  // the device tier is measured here
}

void Core::Reset() {
    DevFSM = nullptr;
    GameFSM = nullptr;
    DCore = nullptr;
    MonoTask.Reset();
    ThreadTask = nullptr;
    MediatorMgr.reset();
    ResLoader = nullptr;
    Sound = nullptr;
    phase = Init_Phase::none;
    hardware.reset();
}

}  // namespace QelCore
