// The arm views driven by scripted commands against small animator controllers: which callbacks
// fire, in which frame and how often, what each view sets on its animators, the events of the
// knife, and the rigs whose weapon animator is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "shooting/arm/views/ArmView.h"
#include "shooting/arm/views/BowArmView.h"
#include "shooting/arm/views/KnifeArmView.h"
#include "shooting/arm/views/NewModelArmView.h"
#include "src/frame/FrameFixture.h"

namespace armtest {
namespace {

// A gun cycle: states of 0.1 s (six frames) unless looping; triggers switch at once.
constexpr const char* kGun = R"({"name": "Gun",
  "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Ready", "type": "trigger"},
    {"name": "Aim", "type": "trigger"}, {"name": "Fire", "type": "trigger"},
    {"name": "Reload", "type": "trigger"}, {"name": "Relax", "type": "trigger"},
    {"name": "Fill", "type": "trigger"}, {"name": "LayDown", "type": "trigger"},
    {"name": "LayUp", "type": "trigger"}, {"name": "LayDownIdle", "type": "trigger"},
    {"name": "LayUpIdle", "type": "trigger"}, {"name": "CostBullets", "type": "int"},
    {"name": "MulSpeed", "type": "float", "default": 1}, {"name": "FireSpeed", "type": "float", "default": 1},
    {"name": "IsReloading", "type": "bool"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "idle", "length": 1, "loop": true},
    {"name": "Ready", "clip": "ready", "length": 0.1}, {"name": "Aim", "clip": "aim", "length": 1, "loop": true},
    {"name": "Fire", "clip": "fire", "length": 0.1}, {"name": "Reload", "clip": "reload", "length": 0.1},
    {"name": "Fill_Before", "clip": "fill_before", "length": 0.1},
    {"name": "Fill_After", "clip": "fill_after", "length": 0.1}],
  "transitions": [{"from": "Idle", "to": "Ready", "conditions": [{"parameter": "Ready", "mode": "if"}]},
    {"from": "Ready", "to": "Aim", "conditions": [{"parameter": "Aim", "mode": "if"}]},
    {"from": "Aim", "to": "Fire", "conditions": [{"parameter": "Fire", "mode": "if"}]},
    {"from": "Fire", "to": "Fill_Before", "conditions": [{"parameter": "Fill", "mode": "if"}]},
    {"from": "Fire", "to": "Reload", "conditions": [{"parameter": "Reload", "mode": "if"}]},
    {"from": "Reload", "to": "Idle", "exitTime": 1},
    {"from": "Fill_Before", "to": "Fill_After", "exitTime": 1},
    {"from": "Fill_After", "to": "Idle", "exitTime": 1}]})";

// An arm that goes round Idle, Ready, Aim, Fire, Reload on its triggers.
constexpr const char* kArm = R"({"name": "Arm",
  "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Ready", "type": "trigger"},
    {"name": "Aim", "type": "trigger"}, {"name": "Fire", "type": "trigger"},
    {"name": "Reload", "type": "trigger"}, {"name": "IsReloading", "type": "bool"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "idle", "length": 1, "loop": true},
    {"name": "Ready", "clip": "ready", "length": 0.1}, {"name": "Aim", "clip": "aim", "length": 1, "loop": true},
    {"name": "Fire", "clip": "fire", "length": 0.6}, {"name": "Reload", "clip": "reload", "length": 0.1}],
  "transitions": [{"from": "Idle", "to": "Ready", "conditions": [{"parameter": "Ready", "mode": "if"}]},
    {"from": "Ready", "to": "Aim", "conditions": [{"parameter": "Aim", "mode": "if"}]},
    {"from": "Aim", "to": "Fire", "conditions": [{"parameter": "Fire", "mode": "if"}]},
    {"from": "Fire", "to": "Reload", "conditions": [{"parameter": "Reload", "mode": "if"}]},
    {"from": "Fire", "to": "Idle", "exitTime": 1}, {"from": "Reload", "to": "Idle", "exitTime": 1}]})";

// Runs a command in the next frame's per-frame hooks, after the views' watches (the shooter's
// touch handling issues its commands there too).
class RunInUpdate : public km::Component {
public:
    // Holds at most one pending command; an empty function means there is nothing to run.
    std::function<void()> fn;
    void Update() override {
        if (!fn) return;
        // The command is taken out and the field cleared before the call, so it runs once and a
        // command that sets fn again keeps its successor. The explicit null is needed because a
        // moved-from std::function may still hold something.
        std::function<void()> run = std::move(fn);
        fn = nullptr;
        run();
    }
};

// Drives single views without an arm controller, on animators built from the two JSON controllers
// above. The usual pattern is a command, then a counted number of frames, then a look at the
// animator state and at the list of callbacks that ran. Commands called directly land between two
// frames, while those sent through InFrame land inside one, and the frame counts in the tests
// depend on which was used.
class ArmViewTest : public frametest::FrameTest {
public:
    // At 60 frames a second a state of 0.1 s lasts six frames and the arm's 0.6 s Fire lasts 36.
    static void Frames(int n = 1) { km::FrameLoop::Step(n, 1.0 / 60.0); }
    // The command in the next frame, after the watches.
    static void InFrame(std::function<void()> command) {
        // The driver is made after the view under test, so its Update comes later in the same
        // frame. It stays in the scene afterwards but does nothing, as its command is cleared.
        km::GameObject::Create("Driver")->AddComponent<RunInUpdate>()->fn = std::move(command);
        Frames(1);
    }

    static km::Animator* MakeAnimator(const char* name, const char* controller) {
        // Each animator sits on an object of its own with a telling name, which lets a callback
        // that receives an animator be traced back to the weapon or the arm.
        km::GameObject* obj = km::GameObject::Create(name);
        auto* a = obj->AddComponent<km::Animator>();
        a->SetController(km::AnimatorController::FromJsonText(controller, name));
        return a;
    }
    template <class View>
    View* MakeView(bool gun = true, bool arm = true) {
        km::GameObject* obj = km::GameObject::Create("ArmView");
        View* v = obj->AddComponent<View>();
        // When gun or arm is false the handle stays empty, which is how the tests build a rig that
        // lacks that animator.
        if (gun) v->gunAnimator = MakeAnimator("Gun", kGun)->template GetHandleAs<km::Animator>();
        if (arm) v->armAnimator = MakeAnimator("Arm", kArm)->template GetHandleAs<km::Animator>();
        return v;
    }
    static std::string State(const km::Handle<km::Animator>& a) {
        // The handle is dereferenced without a check, so it may only be used on an animator the
        // view was given.
        return std::string(a.Get()->GetCurrentStateInfo().name);
    }
    // A recorder of callback runs, in order.
    std::function<void()> Note(const std::string& what) {
        // The text is copied into the callback, but the list is reached through the fixture, so
        // callbacks from several views land in one list in the order they ran.
        return [this, what] { fired.push_back(what); };
    }
    std::vector<std::string> fired;
};

// ---- ArmView ----

TEST_F(ArmViewTest, AGunReachingReadyFiresTheFillAfterReadyCallbackFirstOnceAFrameLater) {
    ArmView* v = MakeView<ArmView>();
    Frames(1);
    km::Animator* seen = nullptr;
    std::string seenState;
    v->Ready(Note("ready"), [&](km::Animator* a, const std::string& s) {
        seen = a;
        seenState = s;
        fired.push_back("fill-after-ready");
    });
    Frames(1);
    EXPECT_EQ(State(v->gunAnimator), "Ready");
    EXPECT_TRUE(fired.empty()) << "the watch ran before the animator entered Ready";
    // The animator entered Ready during the previous frame, after the watch had looked, so the
    // watch sees the state now. The order of the two callbacks is part of the contract.
    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"fill-after-ready", "ready"}));
    EXPECT_EQ(seen, v->gunAnimator.Get());
    EXPECT_EQ(seenState, "Ready");
    // Ready lasts six frames, so the gun is still in it here, and silence means the callbacks were
    // used up and not that the state was left.
    Frames(2);
    EXPECT_EQ(fired.size(), 2u) << "a second frame in Ready fires nothing again";
}

TEST_F(ArmViewTest, AGunCycleFiresEachCallbackAtItsStateAndClearsTheBulletCount) {
    ArmView* v = MakeView<ArmView>();
    km::Animator* gun = v->gunAnimator.Get();
    Frames(1);
    v->Ready(Note("ready"), nullptr);
    // One frame to enter Ready and one for the watch to see it, the same two frames that a
    // callback needs in the steps below.
    Frames(2);
    v->Aim();
    Frames(1);
    v->Fire();
    Frames(1);
    EXPECT_EQ(State(v->gunAnimator), "Fire");
    EXPECT_TRUE(v->isFiring());
    // Aiming stays true during Fire, so isAiming does not tell the two states apart.
    EXPECT_TRUE(v->isAiming());
    // Both commands are given while the gun is in Fire. The fill takes effect at once through its
    // trigger and bullet count, while the idle callback is stored and waits until the gun has gone
    // through both fill states.
    v->Fill(3, Note("fill-enter"), Note("fill-exit"));
    v->Idle(Note("idle"));
    EXPECT_EQ(gun->GetInteger("CostBullets"), 3);
    Frames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"ready", "fill-enter"}));
    // Fill_Before lasts six frames and ends by itself. The watch then finds Fill_After, runs the
    // exit callback and sets the bullet count from 3 back to 0.
    Frames(6);
    EXPECT_EQ(State(v->gunAnimator), "Fill_After");
    EXPECT_EQ(fired.back(), "fill-exit");
    EXPECT_EQ(gun->GetInteger("CostBullets"), 0);
    // Fill_After also lasts six frames, and one more lets the watch see Idle and run the callback
    // stored before the fill was over.
    Frames(7);
    EXPECT_TRUE(v->isIdle());
    EXPECT_EQ(fired, (std::vector<std::string>{"ready", "fill-enter", "fill-exit", "idle"}));
    // Every frame in Idle clears the count and the two triggers again.
    for (int i = 0; i < 2; ++i) {
        gun->SetInteger("CostBullets", 4);
        Frames(1);
        EXPECT_EQ(gun->GetInteger("CostBullets"), 0);
    }
    // The watch goes on clearing in Idle, but the idle callback has already been used and does not
    // run again.
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(ArmViewTest, AGunReloadFiresItsCallbackAndANewCommandReplacesTheStoredOne) {
    ArmView* v = MakeView<ArmView>();
    Frames(1);
    v->Ready(Note("first ready"), nullptr);
    // Each command has one stored callback, so the second call overwrites the first before any
    // frame has run, and the first is dropped without being called.
    v->Ready(Note("second ready"), nullptr);
    Frames(2);
    v->Aim();
    Frames(1);
    v->Fire();
    Frames(1);
    v->Reload(Note("reload"));
    // Reload is entered in the first frame and its callback runs in the second.
    Frames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"second ready", "reload"}));
}

TEST_F(ArmViewTest, TheSpeedSettersTakeOnlyASpeedAboveZero) {
    struct Case {
        float speed;
        float mulSpeed, fireSpeed;
    };
    for (const Case& c : {Case{2.0f, 2.0f, 2.0f}, Case{0.0f, 1.0f, 1.0f}, Case{-1.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.speed);
        // A new view for each case starts both parameters at their default of 1, so a rejected
        // speed shows as 1 and not as the 2 of the first case.
        ArmView* v = MakeView<ArmView>();
        v->SetFillWeaponSpeed(c.speed);
        v->SetFireSpeed(c.speed);
        EXPECT_FLOAT_EQ(v->gunAnimator->GetFloat("MulSpeed"), c.mulSpeed);
        EXPECT_FLOAT_EQ(v->gunAnimator->GetFloat("FireSpeed"), c.fireSpeed);
    }
}

TEST_F(ArmViewTest, GetAnimLenReadsTheWeaponControllersClips) {
    ArmView* v = MakeView<ArmView>();
    EXPECT_FLOAT_EQ(v->GetAnimLen("ready"), 0.1f);
    EXPECT_FLOAT_EQ(v->GetAnimLen("Ready"), 0.0f) << "a clip name, not a state name";
}

// ---- commands a view does not take ----

TEST_F(ArmViewTest, ACommandAViewDoesNotTakeNeverFiresItsCallbacks) {
    struct Case {
        const char* what;
        std::function<BaseArmView*(ArmViewTest&)> make;
        std::function<void(BaseArmView&, std::function<void()>)> command;
    };
    const auto bow = [](ArmViewTest& t) -> BaseArmView* { return t.MakeView<BowArmView>(); };
    const auto knife = [](ArmViewTest& t) -> BaseArmView* { return t.MakeView<KnifeArmView>(false); };
    // The same callback is passed for the start and the end of the fill, so either one running
    // would be noticed.
    const auto fill = [](BaseArmView& v, std::function<void()> cb) { v.Fill(2, cb, cb); };
    const auto reload = [](BaseArmView& v, std::function<void()> cb) { v.Reload(cb); };
    const Case cases[] = {{"bow fill", bow, fill},
                          {"knife fill", knife, fill},
                          {"bow reload", bow, reload},
                          {"knife reload", knife, reload}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list belongs to the fixture and is shared by the cases, so it is emptied before
        // each.
        fired.clear();
        BaseArmView* v = c.make(*this);
        Frames(1);
        InFrame([v] { v->Ready(nullptr, nullptr); });
        Frames(1);
        v->Aim();
        Frames(1);
        v->Fire();
        // The arm's Fire lasts 36 frames, so the arm is still in it when the command comes. It is
        // the state from which the controller accepts a Reload trigger.
        Frames(2);
        c.command(*v, Note("callback"));
        // One second outlasts the rest of Fire and a six-frame Reload, so a callback that was
        // merely late would have run by now.
        Frames(60);  // through every state the arm goes to
        EXPECT_TRUE(fired.empty());
    }
}

TEST_F(ArmViewTest, TheKnifeTakesItsReloadTriggerButDropsTheCallback) {
    KnifeArmView* v = MakeView<KnifeArmView>(false);
    Frames(1);
    InFrame([v] { v->Ready(nullptr, nullptr); });
    Frames(1);
    v->Aim();
    Frames(1);
    v->Fire();
    Frames(2);
    v->Reload(Note("reload"));
    Frames(1);
    EXPECT_EQ(State(v->armAnimator), "Reload");
    // Reload is still running after these frames, and a watch that kept the callback would have
    // had time to see the state and fire it.
    Frames(3);
    EXPECT_TRUE(fired.empty());
}

// ---- the bow ----

TEST_F(ArmViewTest, TheBowMovesBothAnimatorsAndWatchesTheArm) {
    BowArmView* v = MakeView<BowArmView>();
    Frames(1);
    // The callback gets the weapon's animator, as the recorded name Gun shows, although the bow
    // follows the arm's states.
    v->Ready(Note("ready"), [this](km::Animator* a, const std::string&) {
        fired.push_back(a ? a->GetGameObject()->GetName() : "none");
    });
    Frames(2);
    EXPECT_EQ(State(v->armAnimator), "Ready");
    EXPECT_EQ(State(v->gunAnimator), "Ready");
    EXPECT_EQ(fired, (std::vector<std::string>{"Gun", "ready"}));
    int breaths = 0;
    auto token = km::Messenger::AddListener<>("STOP_BREATH_NOISE", [&] { ++breaths; });
    v->Aim();
    Frames(1);
    v->Fire();
    Frames(1);
    EXPECT_EQ(State(v->armAnimator), "Fire");
    EXPECT_EQ(State(v->gunAnimator), "Fire");
    // One frame of Fire has passed since the listener was added, and Aim and Fire together have
    // sent the message exactly once.
    EXPECT_EQ(breaths, 1);
    v->Relax();
    v->Idle(Note("idle"));
    // Fire ends after 36 of these 40 frames. In the weapon's controller Fire is left only on Fill
    // or Reload triggers, so the Idle that runs the callback can only be the arm's.
    Frames(40);  // the arm's fire ends in Idle
    EXPECT_EQ(fired.back(), "idle");
    // The listener refers to a local variable, so it has to be removed before the test returns.
    km::Messenger::RemoveListener(token);
}

// ---- the knife ----

TEST_F(ArmViewTest, AKnifeFiresOnlyFromAimAndStopsTheSwingPastATenthOfItsFire) {
    KnifeArmView* v = MakeView<KnifeArmView>(false);
    std::vector<std::string> events;
    std::vector<km::ListenerHandle> tokens;
    for (const char* e : {"BEGIN_MOVE_ARM", "STOP_MOVE_ARM", "STOP_BREATH_NOISE"})
        tokens.push_back(km::Messenger::AddListener<>(e, [&events, e] { events.push_back(e); }));
    Frames(1);
    v->Fire();
    Frames(1);
    EXPECT_EQ(State(v->armAnimator), "Idle");
    EXPECT_TRUE(events.empty()) << "a fire outside Aim, Fire and Reload does nothing";

    InFrame([v] { v->Ready(nullptr, nullptr); });
    Frames(1);
    v->Aim();
    // The message is sent by the call itself, before any frame has run, and the same holds for the
    // two messages of Fire below.
    EXPECT_EQ(events, std::vector<std::string>{"STOP_MOVE_ARM"});
    Frames(1);
    events.clear();
    v->Fire();
    EXPECT_EQ(events, (std::vector<std::string>{"BEGIN_MOVE_ARM", "STOP_BREATH_NOISE"}));
    events.clear();
    // Fire lasts 0.6 s: a tenth of it is 3.6 frames; the watch reads the state the previous frame set.
    Frames(4);
    EXPECT_TRUE(events.empty());
    // The watch of the fourth frame still sees 3 of 36 frames played, or 0.083 of the state; that
    // of the fifth sees 4 of 36, or 0.111, and is the first past the tenth.
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"STOP_MOVE_ARM"});
    // The stop is not sent just once: each of these three frames adds another to the one already
    // there, so listeners must cope with repeats.
    Frames(3);
    EXPECT_EQ(events.size(), 4u) << "every frame past a tenth of Fire";
    for (const auto& t : tokens)
        km::Messenger::RemoveListener(t);
}

// ---- the legacy rig's view ----

TEST_F(ArmViewTest, TheNewModelViewPlaysReloadAndIdleKeepingTheReloadSpeed) {
    NewModelArmView* v = MakeView<NewModelArmView>();
    v->shellAnimator = MakeAnimator("Shell", kArm)->GetHandleAs<km::Animator>();
    // While this flag is false the arm controller plays its own clips, which the legacy rig tests
    // rely on.
    EXPECT_FALSE(v->testNewModel);
    v->PlayReloadAnim(1.5f);
    Frames(1);
    // All three animators get the state, the flag and the speed, so the weapon, the arm and the
    // shell move in step.
    for (const auto& a : {v->gunAnimator, v->armAnimator, v->shellAnimator}) {
        EXPECT_EQ(State(a), "Reload");
        EXPECT_TRUE(a->GetBool("IsReloading"));
        EXPECT_FLOAT_EQ(a->GetSpeed(), 1.5f);
    }
    // A disabled weapon animator must not keep the view from going idle: PlayIdleAnim has to
    // switch it on again before it can change state.
    v->gunAnimator->SetEnabled(false);
    v->PlayIdleAnim();
    Frames(1);
    EXPECT_TRUE(v->gunAnimator->IsEnabled());
    for (const auto& a : {v->gunAnimator, v->armAnimator, v->shellAnimator}) {
        EXPECT_EQ(State(a), "Idle");
        EXPECT_FALSE(a->GetBool("IsReloading"));
        // Going idle clears the flag but leaves the speed at 1.5, so whoever needs the normal
        // speed afterwards has to set it.
        EXPECT_FLOAT_EQ(a->GetSpeed(), 1.5f);
    }
}

// ---- rigs without a weapon animator ----

TEST_F(ArmViewTest, AViewWithoutItsAnimatorLogsOneLinePerUnguardedCommandAndNoneFromItsWatch) {
    struct Case {
        const char* what;
        std::function<void(BaseArmView&)> command;
        // The number of error lines expected from each view. A 0 means that the view does not need
        // the weapon animator for that command or passes over its absence in silence, as both do
        // for the two speed setters.
        int armViewLines, bowLines;
    };
    const Case cases[] = {
        {"Idle", [](BaseArmView& v) { v.Idle(nullptr); }, 0, 1},
        {"Ready", [](BaseArmView& v) { v.Ready(nullptr, nullptr); }, 1, 1},
        {"Aim", [](BaseArmView& v) { v.Aim(); }, 1, 1},
        {"Fire", [](BaseArmView& v) { v.Fire(); }, 1, 1},
        {"Reload", [](BaseArmView& v) { v.Reload(nullptr); }, 1, 0},
        {"Relax", [](BaseArmView& v) { v.Relax(); }, 1, 1},
        {"Fill", [](BaseArmView& v) { v.Fill(2, nullptr, nullptr); }, 1, 0},
        {"LayDown", [](BaseArmView& v) { v.LayDown(); }, 1, 0},
        {"LayUp", [](BaseArmView& v) { v.LayUp(); }, 1, 0},
        {"LayDownIdle", [](BaseArmView& v) { v.LayDownIdle(); }, 1, 0},
        {"LayUpIdle", [](BaseArmView& v) { v.LayUpIdle(); }, 1, 0},
        {"isAiming", [](BaseArmView& v) { EXPECT_FALSE(v.isAiming()); }, 1, 1},
        {"isManualFill", [](BaseArmView& v) { EXPECT_FALSE(v.isManualFill()); }, 1, 0},
        {"isFiring", [](BaseArmView& v) { EXPECT_FALSE(v.isFiring()); }, 1, 1},
        {"isIdle", [](BaseArmView& v) { EXPECT_FALSE(v.isIdle()); }, 1, 1},
        {"GetAnimLen", [](BaseArmView& v) { EXPECT_EQ(v.GetAnimLen("ready"), 0.0f); }, 1, 1},
        {"SetFillWeaponSpeed", [](BaseArmView& v) { v.SetFillWeaponSpeed(2.0f); }, 0, 0},
        {"SetFireSpeed", [](BaseArmView& v) { v.SetFireSpeed(2.0f); }, 0, 0},
        {"the frame watch", [](BaseArmView&) { km::FrameLoop::Step(3, 1.0 / 60.0); }, 0, 0},
    };
    // Only the weapon animator is missing; both views have their arm animator. The two views serve
    // all cases, and the queries among the commands must answer false, or 0 for a length, and
    // still return.
    ArmView* gun = MakeView<ArmView>(false);
    BowArmView* bow = MakeView<BowArmView>(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each view's command, so that a count holds the lines of one command on
        // one view only.
        ClearLog();
        c.command(*gun);
        EXPECT_EQ(CountLog("ArmView", km::LogLevel::Error), c.armViewLines);
        ClearLog();
        c.command(*bow);
        EXPECT_EQ(CountLog("BowArmView", km::LogLevel::Error), c.bowLines);
    }
}

}  // namespace
}  // namespace armtest
