// Scene loads through the resource loader: replacing and additive loads, progress, the notice
// to the game state machine, and the bundle route when the bundle cannot be opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/core/Core.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/state/GamePlayFSM.h"
#include "support/EngineTest.h"

namespace {

using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;

// Drives ResLoaderMgr::LoadSceneAsync against small scenes registered by name and steps frames
// where the callback comes later. The fixture starts in "Splash" and registers a recording
// receiver with the state machine, so the tests can compare the loaded scenes, the changes told
// and the number of callbacks. A successful load must tell the state machine before it calls back.
// A failed load must still call back, but leave both the scenes and the receiver untouched.
class SceneReceiver : public Qel::FSM::IGameState {
public:
    std::vector<std::string> changes;
    void OnLogin(const Qel::FSM::StateParam<Qel::FSM::GameState>&) override {}
    void OnMuteChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>&) override {}
    void OnLevelChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>& p) override {
        // The pointer form of any_cast gives null for another payload type, so a wrong payload is
        // recorded as "?" and fails the comparison instead of throwing.
        const auto* c = std::any_cast<Qel::FSM::LevelChanged>(&p.obj);
        changes.push_back(c ? c->curLevel + "->" + c->targetLevel : "?");
    }
};

class ResLoaderSceneTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"Splash", "Game", "Field_1"})
            km::SceneManager::Register(name, [](km::Scene&) { km::GameObject::Create("root"); });
        km::SceneManager::LoadScene("Splash");
        // The provider lives under the start-up object, which survives scene loads.
        km::SceneManager::KeepAcrossLoads(CoroutineProvider::Instance()->GetGameObject());
        QelCore::Core::GameFSM = &Qel::FSM::GamePlayFSM::Instance();
        // Registered after the Splash load, so `changes` holds nothing from the set-up itself.
        receiver_ = std::make_shared<SceneReceiver>();
        QelCore::Core::GameFSM->registerStateReceiver(receiver_);
    }
    std::shared_ptr<SceneReceiver> receiver_;
};

TEST_F(ResLoaderSceneTest, BuiltInSceneReplacesThenTellsTheStateMachineThenCallsBack) {
    std::vector<std::string> done;
    ResLoaderMgr::Instance().LoadSceneAsync(
        "Game", ResCacheMode::Template, nullptr, [&](const std::string& n) {
            EXPECT_EQ(km::SceneManager::GetActiveScene()->GetName(), "Game");
            EXPECT_EQ(receiver_->changes.size(), 1u);  // told before the callback
            done.push_back(n);
        });
    // The wait is bounded: if the callback never comes, the loop ends after five frames and the
    // expectations fail instead of the test hanging.
    for (int i = 0; i < 5 && done.empty(); ++i)
        km::FrameLoop::Step(1);
    EXPECT_EQ(done, std::vector<std::string>{"Game"});
    EXPECT_EQ(receiver_->changes, std::vector<std::string>{"Splash->Game"});
    EXPECT_EQ(QelCore::Core::GameFSM->CurScene(), "Game");
    // One scene means "Splash" was replaced; a load that kept it would give 2.
    EXPECT_EQ(km::SceneManager::GetSceneCount(), 1);
}

TEST_F(ResLoaderSceneTest, AdditiveLoadWithProgressKeepsTheLoadedScenes) {
    std::vector<float> progress;
    int done = 0;
    // SceneAdditive is the only difference in mode from the replacing load: "Splash" stays, so the
    // count ends at 1 + 1 = 2.
    ResLoaderMgr::Instance().LoadSceneAsync(
        "Field_1", ResCacheMode::Template | ResCacheMode::SceneAdditive,
        [&](const std::string& n, float f) {
            EXPECT_EQ(n, "Field_1");
            progress.push_back(f);
        },
        [&](const std::string&) { ++done; });
    for (int i = 0; i < 5 && done == 0; ++i)
        km::FrameLoop::Step(1);
    EXPECT_EQ(done, 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(km::SceneManager::GetSceneCount(), 2);
    // An additive load is told as a level change too, although the old scene stays loaded.
    EXPECT_EQ(receiver_->changes, std::vector<std::string>{"Splash->Field_1"});
}

TEST_F(ResLoaderSceneTest, UnopenedBundleSceneCallsBackWithoutLoadingOrTelling) {
    int done = 0;
    // "Field_1" is registered as a built-in scene, so falling back to it would succeed and raise
    // the count to 2. The expected count of 1 shows that the bundle route does not fall back.
    ResLoaderMgr::Instance().LoadSceneAsync("Field_1", ResCacheMode::BundleFile | ResCacheMode::SceneAdditive,
                                            nullptr, [&](const std::string&) { ++done; });
    for (int i = 0; i < 5 && done == 0; ++i)
        km::FrameLoop::Step(1);
    EXPECT_EQ(done, 1);
    // Two more frames give a load that arrives after the callback the chance to show itself.
    km::FrameLoop::Step(2);
    EXPECT_EQ(km::SceneManager::GetSceneCount(), 1);
    EXPECT_TRUE(receiver_->changes.empty());
    EXPECT_EQ(CountLog("cannot be opened", km::LogLevel::Error), 1);
}

TEST_F(ResLoaderSceneTest, UnknownBuiltInSceneCallsBackWithoutLoadingOrTelling) {
    int done = 0;
    ResLoaderMgr::Instance().LoadSceneAsync(
        "Nowhere", ResCacheMode::Template, [](const std::string&, float) {},
        [&](const std::string&) { ++done; });
    // No frame has been stepped yet: for an unknown scene the callback runs inside the
    // LoadSceneAsync call, so callers must be ready for it before the call returns.
    EXPECT_EQ(done, 1);
    km::FrameLoop::Step(2);
    EXPECT_EQ(km::SceneManager::GetActiveScene()->GetName(), "Splash");
    EXPECT_TRUE(receiver_->changes.empty());
    EXPECT_EQ(CountLog("scene 'Nowhere' is not known", km::LogLevel::Error), 1);
}

TEST_F(ResLoaderSceneTest, ModeFlags) {
    using Qel::Loader::ResCacheModeExt;
    // In these four cases loadFlag is true where BundleFile is set without Template. No_Cache and
    // SceneAdditive do not change the answer, and Template wins over BundleFile.
    EXPECT_TRUE(ResCacheModeExt::loadFlag(ResCacheMode::No_Cache | ResCacheMode::BundleFile));
    EXPECT_TRUE(ResCacheModeExt::loadFlag(ResCacheMode::BundleFile | ResCacheMode::SceneAdditive));
    EXPECT_FALSE(ResCacheModeExt::loadFlag(ResCacheMode::Template | ResCacheMode::BundleFile));
    EXPECT_FALSE(ResCacheModeExt::loadFlag(ResCacheMode::No_Cache | ResCacheMode::Template));
    EXPECT_TRUE(
        ResCacheModeExt::IsSet(ResCacheMode::No_Cache | ResCacheMode::Template, ResCacheMode::Template));
    // IsSet asks for all the bits of its second argument: Template alone lacks No_Cache, so the
    // answer is false.
    EXPECT_FALSE(
        ResCacheModeExt::IsSet(ResCacheMode::Template, ResCacheMode::No_Cache | ResCacheMode::Template));
}

}  // namespace
