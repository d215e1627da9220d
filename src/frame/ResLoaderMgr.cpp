/*
 * Loads scenes either at once or as a routine on the CoroutineProvider. The mode's load flag is
 * checked first and selects the bundle route; otherwise the scene manager does the work. An
 * asynchronous built-in load reports progress, then the state machine's scene change, then
 * completion, in that order.
 */
#include "frame/ResLoaderMgr.h"

#include <filesystem>
#include <memory>

#include "data/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/scene/SceneManager.h"
#include "frame/Core.h"
#include "frame/CoroutineProvider.h"
#include "frame/GamePlayFSM.h"
#include "frame/StateParam.h"

namespace Qel::Loader {
namespace {

std::unique_ptr<ResLoaderMgr>& InstanceSlot() {
    static std::unique_ptr<ResLoaderMgr> slot;
    return slot;
}

// The scene-change notice to the game state machine (nothing without one or without a target).
void JumpToScene(Qel::FSM::GamePlayFSM* gameplay, const std::string& cur, const std::string& target) {
    if (!gameplay || target.empty()) return;
    Qel::FSM::StateParam<Qel::FSM::GameState> param;
    // With "A" active and "B" loaded, the state machine receives LevelChanged{"A", "B"}.
    param.obj = Qel::FSM::LevelChanged{cur, target};
    gameplay->handleStateChg(param, Qel::FSM::GameState::LevelChanged);
}

std::string ActiveSceneName() {
    km::Scene* s = km::SceneManager::GetActiveScene();
    return s ? s->GetName() : std::string();
}

km::Routine BuiltInSceneRoutine(std::string name, km::LoadMode mode, ResLoaderMgr::SceneProgress progress,
                                ResLoaderMgr::SceneDone jobdone) {
    // Read before the load starts, because a Single load replaces the active scene.
    const std::string previous = ActiveSceneName();
    std::shared_ptr<km::SceneLoadOperation> op = km::SceneManager::LoadSceneAsync(name, mode);
    if (progress) {
        // A load that is already done skips the loop, so callers must rely on jobdone, not on a
        // final progress value.
        while (!op->IsDone()) {
            progress(name, op->Progress());
            co_await km::NextFrame{};
        }
    } else {
        co_await km::WaitAsync(op);
    }
    // The state machine is told first, so jobdone runs after it has handled the change.
    JumpToScene(QelCore::Core::GameFSM, previous, name);
    ResLoaderMgr::SafeInvoke(jobdone, name);
}

// The arguments are taken by value so the routine's frame owns them after LoadSceneAsync returns.
km::Routine UnopenedBundleSceneRoutine(std::string name, ResLoaderMgr::SceneDone jobdone) {
    ResLoaderMgr::SafeInvoke(jobdone, name);
    co_return;
}

}  // namespace

ResLoaderMgr& ResLoaderMgr::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        slot.reset(new ResLoaderMgr());
        // Registered along with each new instance; the reset destroys it, so references from
        // Instance() must not be kept across a reset.
        km::ServiceRegistry::RegisterReset("Qel.Loader.ResLoaderMgr", [] { InstanceSlot().reset(); });
    }
    return *slot;
}

std::string ResLoaderMgr::getBasePath(const std::string& path) {
    // The extension is appended before joining, so "a/b" becomes <root>/a/b.ab; an absolute path
    // would replace the root.
    return (std::filesystem::path(DeviceInfo::PersistRootPath()) / (path + AB_Ext)).string();
}

void ResLoaderMgr::LoadScene(const std::string& name, ResCacheMode mode) {
    if (ResCacheModeExt::loadFlag(mode)) {
        km::Log::Errorf("ResLoaderMgr: cannot open the scene bundle {}", getBasePath(name));
        return;
    }
    // Unlike the asynchronous route, this one sends no LevelChanged notice.
    km::SceneManager::LoadScene(name, km::LoadMode::Single);
}

km::RoutineHandle ResLoaderMgr::LoadSceneAsync(const std::string& name, ResCacheMode mode,
                                               SceneProgress progress, SceneDone jobdone) {
    CoroutineProvider* host = CoroutineProvider::Instance();
    if (!host) {
        km::Log::Error("ResLoaderMgr: no routine provider");
        // Without a host nothing is started: the handle is empty and jobdone is not called.
        return {};
    }
    if (ResCacheModeExt::loadFlag(mode)) {
        km::Log::Errorf("ResLoaderMgr: cannot open the scene bundle {}", getBasePath(name));
        return host->StartRoutine(UnopenedBundleSceneRoutine(name, std::move(jobdone)), "LoadSceneAsync");
    }
    // SceneAdditive matters only here, after the bundle route has been ruled out.
    const km::LoadMode loadMode = ResCacheModeExt::IsSet(mode, ResCacheMode::SceneAdditive)
                                      ? km::LoadMode::Additive
                                      : km::LoadMode::Single;
    return host->StartRoutine(BuiltInSceneRoutine(name, loadMode, std::move(progress), std::move(jobdone)),
                              "LoadSceneAsync");
}

}  // namespace Qel::Loader
