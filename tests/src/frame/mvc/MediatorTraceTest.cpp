#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/core/Core.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "src/frame/FrameFixture.h"

namespace {

// The start-up object of the test scene: builds the framework when created and sends "startup"
// in its first update, as the game's start-up does once its tables are read.
class TraceBoot : public km::Component {
public:
    void Awake() override {
        QelCore::Core::defaultRun();
        OrvexFacade::Instance().Initialize();
    }
    void Update() override {
        if (sent_) return;
        sent_ = true;
        OrvexFacade::Instance().SendNotification("startup");
    }

private:
    bool sent_ = false;
};

// The test mediator: what it hears, with the frame.
class TraceMediator : public km::Mediator {
public:
    TraceMediator(const std::string& name, km::GameObject* view) : Mediator(name, view->GetHandle()) {}
    std::vector<std::string> ListNotificationInterests() const override { return {"startup", "cred"}; }
    void HandleNotification(const km::Notification& n) override {
        heard().push_back("f" + std::to_string(km::Time::FrameCount()) + " " + n.GetName());
    }
    static std::vector<std::string>& heard() {
        static std::vector<std::string> h;
        return h;
    }
};

void BuildTraceScene(km::Scene&) {
    km::GameObject* global = km::GameObject::Create("Global");
    global->SetTag("Global");
    global->AddComponent<TraceBoot>();
    km::GameObject::Create("SplashPanel")->AddComponent<MediatorPlug>(MediatorEnum::Splash);
}

class MediatorTraceTest : public frametest::FrameTest {
protected:
    std::vector<std::string> RunOnce() {
        trace_.clear();
        TraceMediator::heard().clear();
        // One persistent folder for every run, so even the path in the fresh-record line repeats.
        const std::filesystem::path persist = std::filesystem::path(KM_BINARY_DIR) / "frame-trace-persist";
        std::filesystem::remove_all(persist);
        std::filesystem::create_directories(persist);
        km::Paths::SetPersistent(persist);
        CaptureTrace();
        MediatorPlug::Register<TraceMediator>(MediatorEnum::Splash, "SplashMediator");
        km::SceneManager::Register("MediatorTrace", BuildTraceScene);
        km::SceneManager::LoadScene("MediatorTrace");
        km::FrameLoop::Step(4);
        ResetAll();  // the worker is joined before the folder is reused
        std::filesystem::remove_all(persist);
        return trace_;
    }
};

TEST_F(MediatorTraceTest, StartupThenCredInTheNextFrameTheSameInEveryRun) {
    std::vector<std::string> first = RunOnce();
    EXPECT_EQ(TraceLines("notify"), (std::vector<std::string>{"f1 notify startup", "f2 notify cred"}));
    EXPECT_EQ(TraceMediator::heard(), (std::vector<std::string>{"f1 startup", "f2 cred"}));
    for (int run = 0; run < 3; ++run) {
        FrameTest::SetUp();
        EXPECT_EQ(RunOnce(), first) << "run " << run;
    }
}

TEST_F(MediatorTraceTest, TheQueueAttachesUnderTheStartUpObject) {
    km::SceneManager::Register("MediatorTrace", BuildTraceScene);
    km::SceneManager::LoadScene("MediatorTrace");
    km::GameObject* queue = km::GameObject::Find("_MonoAsyncTask");
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->GetTransform().GetParent(), &km::GameObject::Find("Global")->GetTransform());
}

}  // namespace
