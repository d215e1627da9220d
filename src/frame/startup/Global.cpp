/*
 * Runs start-up as a chain: Awake applies settings, settles the test group, starts the bridge and
 * framework, then begins the install step, whose callbacks enter Installed; that loads the table
 * step by step and ends in "startup". Start opens a second track, the splash panel load, and
 * SendStartup and SplashPanelEnded join the two, whichever finishes first. Callbacks that reach
 * back to the component hold a handle, not its address, so they can outlive it. The static members
 * are aliases into one resettable record.
 */
#include "frame/startup/Global.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/platform/AsyncFileRead.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"
#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/CopyOnInstall.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/BGMusic.h"
#include "frame/sound/SoundManager.h"
#include "frame/state/DeviceFSM.h"
#include "frame/state/GamePlayFSM.h"
#include "menu/PhysicalContrl.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/RaveltProxy.h"
#include "services/net/GMS.h"
#include "shooting/tuning/GamePredata.h"
#include "ui/UIManager.h"

using QelCore::Core;

namespace {

struct Statics {
    int maxLevel = 99999;
    int returnOfBullet = 3;
    int physicalStandard = 5;
    std::string preScene;
    std::map<int, int> awardDic;
    bool nextIsMachine = false;
    int currLevel = 0;
};

// Built on first use, so the references bound during static initialisation find a constructed
// record whatever the initialisation order.
Statics& S() {
    static km::Resettable<Statics> statics("Global", km::ResetLayer::Game);
    return *statics;
}

// Null until the data core exists; the caller then counts the best level as 0.
Qel::Data::PlayerProxy* Progress() {
    return Core::DCore ? Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// The table file through the engine's asynchronous file read: polled from the frame after the
// request on, so it is done in a later frame.
class AsyncTableRequest : public TableFileRequest {
public:
    explicit AsyncTableRequest(const std::filesystem::path& path)
        : read_(std::make_unique<km::AsyncFileRead>(path)), frame_(km::Time::FrameCount()) {}
    // Asking is what moves the read forward: a call in a later frame than the request polls up to
    // one tick's bytes. A caller that waits without calling this makes no progress.
    bool IsDone() const override {
        if (!read_->IsDone() && km::Time::FrameCount() > frame_)
            read_->Poll(km::AsyncFileReads::BytesPerTick());
        return read_->IsDone();
    }
    float Progress() const override { return read_->Progress(); }
    std::string Error() const override { return read_->Error(); }
    TableBytes TakeBytes() override { return read_->TakeBytes(); }

private:
    std::unique_ptr<km::AsyncFileRead> read_;
    int64_t frame_;
};

// The splash panel's load: a held "startup" goes out when the panel is in place, or when the
// load ended without it.
km::Routine SplashPanelRoutine(km::Handle<Global> me) {
    // SplashPanelEnded can be reached twice, from the load's callback and again after the wait.
    // The second call covers a load that ended without its callback, and finds nothing held if the
    // first already sent "startup".
    km::RoutineHandle load =
        UnPackTemplates::LoadAsync(std::string(Global::kSplashPanel), [me](km::GameObject*) {
            if (Global* g = me.Get()) g->SplashPanelEnded();
        });
    co_await km::WaitRoutine(load);
    if (Global* g = me.Get()) g->SplashPanelEnded();
}

// Takes ownership of the load, so it lives in the coroutine until Step reports the end. One step
// runs per frame, which keeps the other routines and drawing going meanwhile.
km::Routine TableLoadRoutine(std::unique_ptr<TableLoad> load) {
    while (!load->Step())
        co_await km::WaitFrames{1};
}

}  // namespace

// Bound once and then plain aliases: writing MaxLevel writes the record's maxLevel. They stay
// valid only while the record keeps its address.
int& Global::MaxLevel = S().maxLevel;
int& Global::returnOfBullet = S().returnOfBullet;
int& Global::physicalStandard = S().physicalStandard;
std::string& Global::preScene = S().preScene;
std::map<int, int>& Global::awardDic = S().awardDic;
bool& Global::NextIsMachine = S().nextIsMachine;

int Global::currLevel() {
    return S().currLevel;
}

void Global::currLevel(int level) {
    S().currLevel = level;
    if (level == 0) NextIsMachine = false;
}

int Global::assessmentLevel() {
    auto& prefs = km::Preferences::Instance();
    if (!prefs.HasKey(kEvaluationKey)) prefs.SetInt(kEvaluationKey, 7);
    return prefs.GetInt(kEvaluationKey, 7);
}

void Global::assessmentLevel(int value) {
    km::Preferences::Instance().SetInt(kEvaluationKey, value);
}

std::string Global::CurrencyScaleConversion(int count) {
    if (count < 1000000) return std::to_string(count);
    // 1,234,567 gives 1234.567 and so "1234.567K", while 1,000,000 gives "1000K" without trailing
    // zeros. Beyond seven digits the value is rounded: 2,147,483,647 becomes "2147484K". Negative
    // counts never get here, being below the limit.
    const float thousands = static_cast<float>(count) / 1000.0f;
    return fmt::format("{0}{1}", fmt::format("{:.7g}", thousands), "K");
}

std::string Global::GetLanguage(int id) {
    if (id <= 0) {
        km::Log::Errorf("GetLanguage id is not in language:{}", id);
        return {};
    }
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LanguageDefine* row = tables ? tables->GetLanguageByid(id) : nullptr;
    if (!row) return {};
    using L = km::SystemLanguage;
    // Only the column is chosen here. A device language without a case reads the English column,
    // but an empty cell in a matched column is returned empty, with no fallback to English.
    switch (km::Device::Language()) {
        case L::Arabic:
            return row->ar;
        case L::Chinese:
        case L::ChineseSimplified:
            return row->cnzh;
        case L::ChineseTraditional:
            return row->cntw;
        case L::Dutch:
            return row->nl;
        case L::Finnish:
            return row->fi;
        case L::French:
            return row->fr;
        case L::German:
            return row->de;
        case L::Hungarian:
            return row->hu;
        case L::Indonesian:
            return row->idn;
        case L::Italian:
            return row->it;
        case L::Japanese:
            return row->jp;
        case L::Korean:
            return row->kr;
        case L::Norwegian:
            return row->no;
        case L::Polish:
            return row->pl;
        case L::Portuguese:
            return row->pt;
        case L::Romanian:
            return row->ro;
        case L::Russian:
            return row->ru;
        case L::Slovak:
            return row->sk;
        case L::Spanish:
            return row->es;
        case L::Swedish:
            return row->se;
        case L::Thai:
            return row->th;
        case L::Turkish:
            return row->tr;
        case L::Vietnamese:
            return row->vi;
        default:
            return row->en;
    }
}

void Global::ReplacementOfmonetarySystem() {
    auto& prefs = km::Preferences::Instance();
    corvane::Player& player = corvane::Player::instance();
    // The stored key makes the conversion run once. Without it a later call would convert again,
    // from coins already set to 0. As an example of the clamp, 10,000,000 coins would make
    // 3,000,000,000 and are held at 2,147,483,647.
    if (!prefs.HasKey(kMonetaryKey)) {
        // Saturates instead of overflowing the 32-bit dollars.
        const int64_t dollars = static_cast<int64_t>(player.coins()) * 300;
        player.SetDollars(static_cast<int32_t>(std::clamp<int64_t>(
            dollars, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        player.SetCoins(0);
        prefs.SetInt(kMonetaryKey, 1);
    }
    Qel::Data::PlayerProxy* proxy = Progress();
    const int maxlevel = proxy ? proxy->maxlevel() : 0;
    // Both rules give the first weapon at level 10; the test group then waits 20 levels for the
    // next, the others 10. At best level 50 that is (50 + 10) / 20 = 3 weapons against 50 / 10 =
    // 5.
    const int n = ContrastTest::weaponAwardIn10_90() ? (maxlevel + 10) / 20 : maxlevel / 10;
    const auto& list = UIManager::rewardWeaponList();
    // Outside the key check, so each call grants again from the best level. The size test stops
    // the loop when the level has earned more weapons than the list holds.
    for (int k = 1; k <= n && static_cast<size_t>(k) <= list.size(); ++k)
        player.SetWeaponOwn(list[static_cast<size_t>(k - 1)]);
}

void Global::InitContrastTest() {
    auto& prefs = km::Preferences::Instance();
    const std::string key = ContrastTest::CONTRAST_TEST_KEY();
    int group = prefs.GetInt(key, -1);
    // -1 stands for no stored group. A valid stored group is kept and the "new" mark removed, so
    // the mark lasts from the draw until the next call that finds the group valid.
    if (group != -1 && ContrastTest::ValidateGroupId(group)) {
        prefs.DeleteKey(kContrastNewKey);
    } else {
        group = ContrastTest::RandomGroupId();
        prefs.SetInt(key, group);
        prefs.SetInt(kContrastNewKey, 1);
    }
    ContrastTest::Init(group);
}

void Global::InitRavelt() {
    RaveltProxy::Init();
    // Reads the group back from the preferences, so InitContrastTest has to come first; without a
    // stored group, 0 would be reported.
    RaveltProxy::LogABTesting(
        std::to_string(km::Preferences::Instance().GetInt(ContrastTest::CONTRAST_TEST_KEY(), 0)));
}

void Global::Awake() {
    // 1. display and timing
    km::Device::Settings().targetFrameRate = 60;
    km::Device::Settings().sleepTimeout = km::SleepTimeout::NeverSleep;
    // 2. kept across scene loads
    km::GameObject* self = GetGameObject();
    if (self->GetTransform().GetParent() == nullptr) km::SceneManager::KeepAcrossLoads(self);
    // 3.-5.
    InitContrastTest();
    InitRavelt();
    // Has to precede ReadFinished, which uses Core's game state machine and hands Core's data core
    // to the install step.
    Core::defaultRun();
    // 6.
    ReadFinished();
    // 7.-9.
    km::Time::SetTimeScale(1.0);
    auto& prefs = km::Preferences::Instance();
    // Written only when the key is missing, so a player's saved stamina survives a restart.
    if (!prefs.HasKey(physicalVaule)) prefs.SetInt(physicalVaule, physicalStandard);
    const km::Handle<Global> me = GetHandleAs<Global>();
    sceneHooked_ = true;
    sceneToken_ =
        km::SceneManager::ActiveSceneChanged().Add([me](const km::Scene* previous, const km::Scene* current) {
            if (Global* g = me.Get()) g->OnSceneChanged(previous, current);
        });
}

void Global::InitFacade() {
    OrvexFacade::Instance().Initialize();
    // The music component sits on this same object. If it or the state machine is missing,
    // registration is skipped and start-up goes on.
    if (Core::GameFSM)
        if (BGMusic* music = GetGameObject()->GetComponent<BGMusic>())
            Core::GameFSM->registerStateReceiver(music);
}

void Global::ReadFinished() {
    InitFacade();
    const km::Handle<Global> me = GetHandleAs<Global>();
    // The facade is initialised before this, since the callbacks can lead to notifications. Two of
    // them continue into Installed, one passing the outcome and the other true; the third shows
    // the error panel and leaves the chain there, so no "startup" follows.
    CopyOnInstall().ApplicationOn(
        this, Core::DCore, {},
        [me](bool installed) {
            if (Global* g = me.Get()) g->Installed(installed);
        },
        [me] {
            if (Global* g = me.Get()) g->Installed(true);
        },
        [] { ShowErrorPanel(); }, {});
}

void Global::Installed(bool installed) {
    DataManager& data = DataManager::Instance();
    // The root and the file opener are set before GetTableData is called, so that the load finds
    // both in place.
    data.SetPersistRoot(km::Paths::Persistent());
    data.SetFileOpener(
        [](const std::filesystem::path& path) { return std::make_unique<AsyncTableRequest>(path); });
    const std::string file = (data.DefaultPath() / "TableData.bin").string();
    const km::Handle<Global> me = GetHandleAs<Global>();
    auto load = data.GetTableData([installed, file, me](bool ok) {
        // Recorded before the failure check, so a failed load is noted too and the next start can
        // install again.
        CopyOnInstall::RecordVersion(installed, ok);
        if (!ok) {
            km::Log::Errorf("Global: start-up stopped: the table file {} did not load", file);
            ShowErrorPanel();
            return;
        }
        // The tuning row comes from the tables just loaded and has to be read before "startup"
        // lets other code run.
        GamePredata::Instance().InitData();
        if (Global* g = me.Get())
            g->SendStartup();
        else
            OrvexFacade::Instance().SendNotification(Notify::kStartup);
    });
    km::Routines::Start(GetGameObject(), TableLoadRoutine(std::move(load)), "GetTableData");
}

void Global::ShowErrorPanel() {
    UnPackTemplates::Instantiate(std::string(CopyOnInstall::kErrorPanel));
}

void Global::Start() {
    LoadSplashPanel();
    if (GMS* gms = GMS::instance()) gms->Init();
}

void Global::LoadSplashPanel() {
    km::Scene* active = km::SceneManager::GetActiveScene();
    if (!active || active->GetName() != SceneName::SplashScene) return;
    preScene = SceneName::SplashScene;
    // Set before the routine starts: if the load ended within that call, setting it afterwards
    // would leave it true and hold "startup" for good.
    splashPending_ = true;
    km::Routines::Start(GetGameObject(), SplashPanelRoutine(GetHandleAs<Global>()), "LoadSplashPanel");
}

void Global::SendStartup() {
    // "cred" follows "startup" within a frame or two; the splash mediator answers it with the
    // start screen, so it should be registered by then.
    if (splashPending_) {
        startupHeld_ = true;
        return;
    }
    OrvexFacade::Instance().SendNotification(Notify::kStartup);
}

void Global::SplashPanelEnded() {
    // Both flags are cleared before sending, so a second call, or one made while "startup" is
    // being handled, does not send it again. If the panel ends before the table is loaded, nothing
    // is held and SendStartup later sends at once.
    splashPending_ = false;
    if (!startupHeld_) return;
    startupHeld_ = false;
    OrvexFacade::Instance().SendNotification(Notify::kStartup);
}

void Global::OnApplicationPause(bool paused) {
    if (Core::DevFSM)
        Core::DevFSM->handleStateChg(paused ? Qel::FSM::DeviceState::GamePaused
                                            : Qel::FSM::DeviceState::GameResume);
}

void Global::OnApplicationQuit() {
    if (Core::DevFSM) Core::DevFSM->handleStateChg(Qel::FSM::DeviceState::GameQuit);
}

void Global::OnDestroy() {
    // The flag keeps a component whose Awake never ran from removing a token it was never given.
    if (sceneHooked_) km::SceneManager::ActiveSceneChanged().Remove(sceneToken_);
    sceneHooked_ = false;
}

void Global::OnSceneChanged(const km::Scene*, const km::Scene* current) {
    if (!current || current->GetName() != SceneName::GameScene) return;
    km::GameObject* self = GetGameObject();
    // This object outlives scene changes, so entering the game scene again finds the component
    // already there; without the check each visit would add another.
    if (!self->GetComponent<PhysicalContrl>()) self->AddComponent<PhysicalContrl>();
}

KM_COMPONENT(Global, "Global");
