/*
 * Tests how the framework core is set up and how its parts work together: services, mediators,
 * start-up, saving on device events and the type table. Boot brings up the services and then the
 * facade, after which a MediatorPlug on an object creates its mediator and enters it in both the
 * facade and the mediator manager. The startup notification reaches the mediators, starts work on
 * the worker and attaches a receiver to the device state machine. That receiver later saves the
 * player record on pause and quit. Much of this state is global, so tests depend on the fixture's
 * reset between runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/async/AsyncTask.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/core/Core.h"
#include "frame/core/TypeRegistry.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/state/DeviceFSM.h"
#include "frame/state/GamePlayFSM.h"
#include "frame/util/FrameUtils.h"
#include "src/frame/FrameFixture.h"

namespace {

using QelCore::Core;

// Records what it is told, with the frame it was told in.
class RecordingMediator : public km::Mediator {
public:
    // The view is held as a handle and not as a pointer, so the mediator can outlive its object. A
    // null view gives an empty handle.
    RecordingMediator(const std::string& name, km::GameObject* view)
        : Mediator(name, view ? view->GetHandle() : km::Handle<km::GameObject>()) {}
    // Only notifications named here are expected to arrive, so a name missing from this list would
    // never show up in heard.
    std::vector<std::string> ListNotificationInterests() const override { return {"startup", "cred"}; }
    void HandleNotification(const km::Notification& n) override {
        heard.push_back(n.GetName() + "@" + std::to_string(km::Time::FrameCount()));
    }
    std::vector<std::string> heard;
};

class FrameworkCoreTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Ties the recorder to Splash only. Rec stays without a class, which the test of a plug
        // that makes no mediator depends on.
        MediatorPlug::Register<RecordingMediator>(MediatorEnum::Splash, "SplashMediator");
    }
    static void Boot() {
        Core::defaultRun();
        OrvexFacade::Instance().Initialize();
    }
    static km::GameObject* Plug(const char* name, MediatorEnum e) {
        km::GameObject* obj = km::GameObject::Create(name);
        obj->AddComponent<MediatorPlug>(e);
        return obj;
    }
    static std::shared_ptr<km::Mediator> FacadeMediator() {
        return OrvexFacade::Instance().RetrieveMediator("SplashMediator");
    }
    // The lookup gives a pointer to the stored entry, or null if there is none. Turning that into
    // an empty shared pointer lets tests compare it with the facade's answer directly.
    static std::shared_ptr<km::Mediator> ManagerMediator() {
        const auto* m = Core::MediatorMgr->find("SplashMediator");
        return m ? *m : nullptr;
    }
    // Searches the whole temporary folder by file name, so the tests don't depend on the subfolder
    // a record is saved in.
    std::vector<std::filesystem::path> SavedRecords() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(TempDir()))
            if (e.path().filename() == "usr.bin") out.push_back(e.path());
        return out;
    }
};

TEST_F(FrameworkCoreTest, InitializeBuildsTheServicesOnceAndASecondCallChangesNothing) {
    EXPECT_EQ(Core::phase, Core::Init_Phase::none);
    Core::defaultRun();
    EXPECT_EQ(Core::phase, Core::Init_Phase::phase_default);
    // Kept to show at the end that repeated set-up calls leave the same manager in place instead
    // of building a new one.
    MediatorManager* mgr = Core::MediatorMgr.get();
    ASSERT_NE(mgr, nullptr);
    Core::Initialize();
    EXPECT_EQ(Core::phase, Core::Init_Phase::phase_finish);
    EXPECT_EQ(Core::DCore, &Qel::Data::DataCore::Instance());
    EXPECT_NE(Core::DCore->abVer(), nullptr);
    EXPECT_EQ(Core::DevFSM, &Qel::FSM::DeviceFSM::Instance());
    EXPECT_EQ(Core::GameFSM, &Qel::FSM::GamePlayFSM::Instance());
    EXPECT_EQ(Core::MonoTask.Get(), MonoAsyncTask::Instance());
    EXPECT_EQ(Core::ThreadTask, &AsyncTask::Instance());
    EXPECT_EQ(iocContainer::exportedType(), nullptr);  // only inside the set-up

    auto* ab = Core::DCore->abVer();
    Core::Initialize();
    // Called after the finish phase, this must not take the core back to an earlier state or
    // rebuild its services.
    Core::defaultRun();
    EXPECT_EQ(Core::DCore->abVer(), ab);
    EXPECT_EQ(Core::MediatorMgr.get(), mgr);
    // Finding the object by name and comparing it with the instance shows that the core made the
    // queue itself, with no scene providing one.
    EXPECT_EQ(km::GameObject::Find("_MonoAsyncTask"), MonoAsyncTask::Instance()->GetGameObject());
}

TEST_F(FrameworkCoreTest, APlugWithoutAMediatorClassMakesNoneAndStillMarksItself) {
    Boot();
    km::GameObject* rec = Plug("Rec", MediatorEnum::Rec);
    auto* plug = rec->GetComponent<MediatorPlug>();
    EXPECT_EQ(plug->getEntityType(), EntityType::Entity_MediatorPlug);
    // Without a registered class the plug has neither type nor name, and it adds nothing to the
    // manager. It still reports its entity type.
    EXPECT_EQ(plug->MediatorType(), nullptr);
    EXPECT_EQ(plug->Name(), "");
    EXPECT_EQ(Core::MediatorMgr->size(), 0u);
    km::GameObject::DestroyImmediate(rec);  // signs out nothing, harmlessly
    EXPECT_EQ(CountLog("MediatorPlug", km::LogLevel::Error), 0);
}

TEST_F(FrameworkCoreTest, TwoPlugsWithOneEnumRemoveOnlyTheMediatorEachMade) {
    struct Case {
        const char* name;
        bool firstGoesFirst;
    };
    // Both orders matter because the facade and the manager keep different mediators for the same
    // name. A removal by name alone would take out the other plug's mediator in one of the two.
    for (const Case& c : {Case{"first destroyed first", true}, Case{"second destroyed first", false}}) {
        SCOPED_TRACE(c.name);
        Boot();
        km::GameObject* a = Plug("A", MediatorEnum::Splash);
        km::GameObject* b = Plug("B", MediatorEnum::Splash);
        auto ma = a->GetComponent<MediatorPlug>()->Created();
        auto mb = b->GetComponent<MediatorPlug>()->Created();
        ASSERT_TRUE(ma && mb);
        EXPECT_EQ(FacadeMediator(), ma);   // the facade keeps the first
        EXPECT_EQ(ManagerMediator(), mb);  // the registry the latest
        if (c.firstGoesFirst) {
            km::GameObject::DestroyImmediate(a);
            // The second mediator never got into the facade, so removing the first leaves the name
            // empty there and doesn't promote the second.
            EXPECT_EQ(FacadeMediator(), nullptr);
            EXPECT_EQ(ManagerMediator(), mb);
        } else {
            km::GameObject::DestroyImmediate(b);
            EXPECT_EQ(FacadeMediator(), ma);
            EXPECT_EQ(ManagerMediator(), nullptr);
        }
        km::GameObject::DestroyImmediate(c.firstGoesFirst ? b : a);
        EXPECT_EQ(FacadeMediator(), nullptr);
        EXPECT_EQ(ManagerMediator(), nullptr);
        // The fixture sets up once per test, not once per loop pass, so the reset and set-up are
        // repeated by hand to give the next case fresh globals.
        ResetAll();
        SetUp();
    }
}

TEST_F(FrameworkCoreTest, ASceneLoadedAgainGivesTheRecreatedViewItsMediator) {
    Boot();
    km::SceneManager::Register("Menu", [](km::Scene&) { Plug("Panel", MediatorEnum::Splash); });
    km::SceneManager::LoadScene("Menu");
    // Holding the old mediator keeps its memory in use, so the new one can't get the same address
    // and the inequality check below means something.
    auto first = FacadeMediator();
    ASSERT_NE(first, nullptr);
    km::SceneManager::LoadScene("Menu");
    auto second = FacadeMediator();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(ManagerMediator(), second);
    // The view is stored in a std::any, and the cast must name the exact handle type or it throws.
    // The handle must lead to the panel of the second load.
    EXPECT_EQ(std::any_cast<km::Handle<km::GameObject>>(second->GetViewComponent()).Get(),
              km::GameObject::Find("Panel"));
}

TEST_F(FrameworkCoreTest, StartupMarksDataReadyOnTheWorkerAndCredArrivesInTheNextFrame) {
    Boot();
    // A raw pointer is enough here because the plug's object stays alive for the whole test. The
    // cast relies on SetUp having registered this class for Splash.
    auto* m = static_cast<RecordingMediator*>(
        Plug("Panel", MediatorEnum::Splash)->GetComponent<MediatorPlug>()->Created().get());
    km::FrameLoop::Step(1);
    EXPECT_FALSE(Core::DCore->DataReady());
    OrvexFacade::Instance().SendNotification("startup");  // in frame 1, after its drain
    // No frame is stepped before the next check, so the ready flag can only have been set by the
    // worker and not by a drain.
    ASSERT_TRUE(AsyncTask::Instance().WaitIdleForTests());
    EXPECT_TRUE(Core::DCore->DataReady());
    // startup is heard inside the send itself, while cred has to wait for the next drain even
    // though the worker is already done.
    EXPECT_EQ(m->heard, (std::vector<std::string>{"startup@1"}));
    km::FrameLoop::Step(1);
    EXPECT_EQ(m->heard, (std::vector<std::string>{"startup@1", "cred@2"}));
    EXPECT_EQ(Core::DevFSM->ReceiverCount(), 1u);

    // Sent again: both steps again (a second cred, a second receiver).
    OrvexFacade::Instance().SendNotification("startup");
    // The drain of frame 3 brings the second cred. The receiver count rises to 2 because a
    // repeated start-up adds a receiver without replacing the first.
    km::FrameLoop::Step(1);
    EXPECT_EQ(m->heard.back(), "cred@3");
    EXPECT_EQ(Core::DevFSM->ReceiverCount(), 2u);
}

TEST_F(FrameworkCoreTest, DeviceStateCommandSavesOnPauseAndOnQuitThenEndsAndJoinsTheWorker) {
    Boot();
    OrvexFacade::Instance().SendNotification("startup");
    km::FrameLoop::Step(1);
    auto* proxy = Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    ASSERT_NE(proxy, nullptr);

    Core::DevFSM->handleStateChg(Qel::FSM::DeviceState::GameResume);  // nothing
    // Changing the mute setting marks the record as changed. Without that the pause would have
    // nothing to save.
    proxy->MuteType(1);
    Core::DevFSM->handleStateChg(Qel::FSM::DeviceState::GamePaused);
    // A save on pause runs in the background, so the test has to wait before it looks at the disk.
    // On quit no such wait is needed.
    ASSERT_TRUE(proxy->WaitSavesForTests());
    EXPECT_EQ(SavedRecords().size(), 1u);
    EXPECT_FALSE(proxy->IsDirty());

    proxy->MuteType(3);
    Core::DevFSM->handleStateChg(Qel::FSM::DeviceState::GameQuit);
    // The quit path returned only after the worker wrote the record and ended.
    EXPECT_FALSE(proxy->IsDirty());
    EXPECT_TRUE(Core::ThreadTask->IsQuitting());
    // Once quitting, the worker refuses new work and says so through the return value, so callers
    // can tell that the task won't run.
    EXPECT_FALSE(Core::ThreadTask->RunAsync([] {}));
    EXPECT_EQ(CountLog("did not end", km::LogLevel::Error), 0);
}

TEST_F(FrameworkCoreTest, QuitWithNothingToSaveStillEndsTheWorker) {
    Boot();
    OrvexFacade::Instance().SendNotification("startup");
    km::FrameLoop::Step(1);
    Core::DevFSM->handleStateChg(Qel::FSM::DeviceState::GameQuit);
    EXPECT_TRUE(Core::ThreadTask->IsQuitting());
    // A zero timeout leaves no time to wait, so true means that the thread had ended before this
    // call.
    EXPECT_TRUE(Core::ThreadTask->Join(std::chrono::milliseconds(0)));  // already joined
    EXPECT_TRUE(SavedRecords().empty());
}

TEST_F(FrameworkCoreTest, TheTypeTableAnswersOnlyWhileInitialised) {
    EXPECT_FALSE(iocContainer::ScanForAnnotatedClasses("Qel").has_value());
    // Registered before the table is initialised and still found afterwards, so types may be added
    // early. It has no namespace, which the empty-prefix scan below relies on.
    iocContainer::RegisterType({"Loose", "", {"IModelNetwork"}});
    iocContainer::initialize();
    auto data = iocContainer::ScanForAnnotatedClasses("Qel.Data");
    ASSERT_TRUE(data.has_value());
    std::vector<std::string> names;
    for (const auto& t : *data)
        names.push_back(t.FullName());
    // A scan matches the start of the namespace, and the full names join namespace and type with a
    // dot. The order is part of the check.
    EXPECT_EQ(names, (std::vector<std::string>{"Qel.Data.DataCore", "Qel.Data.PlayerProxy"}));
    auto empty = iocContainer::ScanForAnnotatedClasses("");  // types without a namespace never match
    for (const auto& t : *empty)
        EXPECT_FALSE(t.nameSpace.empty());
    auto models = iocContainer::ScanForImplementClasses("IModelNetwork");
    // One type comes with the table and the other is Loose. The added one is expected at the end.
    ASSERT_EQ(models->size(), 2u);
    EXPECT_EQ(models->back().name, "Loose");
    iocContainer::deInitialize();
    EXPECT_FALSE(iocContainer::ScanForImplementClasses("IModelNetwork").has_value());
}

TEST_F(FrameworkCoreTest, FrameworkUtilities) {
    using Qel::Util::FrameUtils;
    struct JsonCase {
        const char* text;
        bool ok;
    };
    // Only a complete object passes: an array is valid JSON but is refused, as are empty text and
    // an object that is never closed.
    for (const JsonCase& c : {JsonCase{"{}", true}, JsonCase{"[1]", false}, JsonCase{"", false},
                              JsonCase{"{\"a\":1", false}, JsonCase{"{\"a\":1}", true}})
        EXPECT_EQ(FrameUtils::checkJsonFormat(c.text), c.ok) << c.text;
    EXPECT_EQ(FrameUtils::GetLanguage(3), "");

    // Unix time minus the UTC offset, on purpose: 2024-01-01T00:00Z at UTC+2 gives 2 hours less.
    km::Time::SetWallClock(std::make_unique<km::FixedWallClock>(1704067200.0, 120, false));
    EXPECT_EQ(FrameUtils::GetCurrentTimeUnix(), 1704067200 - 7200);
    // 90061 s is 86400 + 3600 + 60 + 1, so 01:01:01 on 2 January in UTC. The two-hour offset turns
    // that into 03:01:01 local time.
    EXPECT_EQ(FrameUtils::GetUnixDateTime(90061), (Qel::Util::LocalDateTime{1970, 1, 2, 3, 1, 1}));
}

}  // namespace
