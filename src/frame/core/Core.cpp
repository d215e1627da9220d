/*
 * Builds the framework's services in a fixed sequence and publishes them through static
 * references. Those references are bound to slots of one resettable record, so assigning
 * Core::phase or a service pointer writes into that record. defaultRun has to come before
 * Initialize: once the phase is finished it returns early, and Initialize itself makes no mediator
 * registry.
 */
#include "frame/core/Core.h"

#include "data/store/DataCore.h"
#include "engine/core/Resettable.h"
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

struct Fields {
    // The raw pointers do not own their services; only the two unique_ptr members do.
    Qel::FSM::DeviceFSM* devFSM = nullptr;
    Qel::FSM::GamePlayFSM* gameFSM = nullptr;
    Qel::Data::DataCore* dCore = nullptr;
    km::Handle<MonoAsyncTask> monoTask;
    AsyncTask* threadTask = nullptr;
    std::unique_ptr<MediatorManager> mediatorMgr;
    Qel::Loader::ResLoaderMgr* resLoader = nullptr;
    Qel::Sound::SoundManager* sound = nullptr;
    Core::Init_Phase phase = Core::Init_Phase::none;
    std::unique_ptr<DetectHardware> hardware;
};

// A function-local static, so the record exists before the first reference below binds to it.
Fields& F() {
    static km::Resettable<Fields> fields("QelCore::Core", km::ResetLayer::Game);
    return *fields;
}

}  // namespace

Qel::FSM::DeviceFSM*& Core::DevFSM = F().devFSM;
Qel::FSM::GamePlayFSM*& Core::GameFSM = F().gameFSM;
Qel::Data::DataCore*& Core::DCore = F().dCore;
km::Handle<MonoAsyncTask>& Core::MonoTask = F().monoTask;
AsyncTask*& Core::ThreadTask = F().threadTask;
std::unique_ptr<MediatorManager>& Core::MediatorMgr = F().mediatorMgr;
Qel::Loader::ResLoaderMgr*& Core::ResLoader = F().resLoader;
Qel::Sound::SoundManager*& Core::Sound = F().sound;
Core::Init_Phase& Core::phase = F().phase;
std::unique_ptr<DetectHardware>& Core::hardware = F().hardware;

void Core::defaultRun() {
    if (phase == Init_Phase::phase_finish) return;
    // A repeated call before Initialize replaces the registry and destroys the earlier one with
    // its contents.
    MediatorMgr = std::make_unique<MediatorManager>();
    phase = Init_Phase::phase_default;
}

void Core::Initialize() {
    if (phase == Init_Phase::phase_finish) return;
    // The fixed order of the framework's set-up. Services that do not exist yet have their place
    // marked; their subsystem adds the step there.
    iocContainer::initialize();
    DCore = &Qel::Data::DataCore::Instance();
    DCore->CreateABVersion();
    DevFSM = &Qel::FSM::DeviceFSM::Instance();
    GameFSM = &Qel::FSM::GamePlayFSM::Instance();
    // Instance can return null; MonoTask is then left unchanged and the set-up carries on.
    if (MonoAsyncTask* queue = MonoAsyncTask::Instance())
        MonoTask = km::Handle<MonoAsyncTask>(queue->GetHandle().Id());
    ThreadTask = &AsyncTask::Instance();
    ResLoader = &Qel::Loader::ResLoaderMgr::Instance();
    Sound = &Qel::Sound::SoundManager::Instance();
    iocContainer::deInitialize();
    // Set before the hardware probe, so code reached from that constructor already sees the
    // finished phase, while Core::hardware is assigned only afterwards.
    phase = Init_Phase::phase_finish;
    hardware = std::make_unique<DetectHardware>();  // the device tier is measured here
}

}  // namespace QelCore
