// Animator state machine: parameters, transitions, exit times, callbacks, requests, reset.
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"

namespace km::test {
namespace {

// Idle (loop, 1 s) -Ready trigger-> Ready (0.5 s) -exit 1.0, 0.2 s-> Aim (loop, 2 s);
// any state -CostBullets > 0-> Fill (1 s) -CostBullets == 0-> Idle; any -Bee trigger-> Idle (not to itself).
constexpr const char* kGunController = R"({
  "name": "Gun",
  "parameters": [
    {"name": "Ready", "type": "trigger"}, {"name": "Bee", "type": "trigger"},
    {"name": "CostBullets", "type": "int"}, {"name": "mSpeed", "type": "float", "default": 1},
    {"name": "IsReloading", "type": "bool"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Ready", "clip": "ready", "length": 0.5},
    {"name": "Idle", "clip": "idle", "length": 1.0, "loop": true, "speedParameter": "mSpeed"},
    {"name": "Aim", "clip": "aim", "length": 2.0, "loop": true},
    {"name": "Fill", "clip": "fill", "length": 1.0}
  ],
  "transitions": [
    {"from": "any", "to": "Fill", "conditions": [{"parameter": "CostBullets", "mode": "greater", "threshold": 0}],
     "canTransitionToSelf": false},
    {"from": "any", "to": "Idle", "conditions": [{"parameter": "Bee", "mode": "if"}], "canTransitionToSelf": false},
    {"from": "Idle", "to": "Ready", "conditions": [{"parameter": "Ready", "mode": "if"}]},
    {"from": "Ready", "to": "Aim", "exitTime": 1.0, "duration": 0.2},
    {"from": "Fill", "to": "Idle", "conditions": [{"parameter": "CostBullets", "mode": "equals", "threshold": 0}]}
  ]
})";

// Sets a trigger in its per-frame hook and notes the animator's state after the animation phase.
class Driver : public Component {
public:
    // The test assigns this before stepping, since both hooks use it in each frame they run.
    Animator* animator = nullptr;
    std::string triggerAtFrame;
    long long frame = -1;
    std::string seenState;
    float seenNormalized = -1.0f;
    void Update() override {
        if (Time::FrameCount() == frame) animator->SetTrigger(triggerAtFrame);
    }
    void LateUpdate() override {
        const AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
        seenState = std::string(info.name);
        seenNormalized = info.normalizedTime;
    }
};

class AnimatorTest : public AnimTest {
protected:
    GameObject* obj = nullptr;
    Animator* animator = nullptr;
    // Holds the listeners' lines and, in the behaviour test, those of JournalBehaviour too, so
    // that one list shows the order between them.
    std::vector<std::string> journal;

    // The listeners are added after the controller is set, yet they still hear the first "enter
    // Idle", because the start state is entered on the first update and not by SetController.
    void SetUp() override {
        AnimTest::SetUp();
        obj = GameObject::Create("Gun");
        animator = obj->AddComponent<Animator>();
        auto ctrl = AnimatorController::FromJsonText(kGunController, "Gun");
        ASSERT_NE(ctrl, nullptr);
        animator->SetController(ControllerRef(ctrl));
        animator->AddStateEnterListener([this](Animator&, const AnimatorStateInfo& i) {
            journal.push_back("enter " + std::string(i.name));
        });
        animator->AddStateExitListener([this](Animator&, const AnimatorStateInfo& i) {
            journal.push_back("exit " + std::string(i.name));
        });
    }
    // During a timed transition this is still the source state; the target is read through
    // GetNextStateInfo.
    std::string State() const { return std::string(animator->GetCurrentStateInfo().name); }
};

// The third step is frame 3. The trigger is set in Update, the animator takes the transition later
// in the same frame, and LateUpdate already sees the new state.
TEST_F(AnimatorTest, TriggerSetInAFrameHookMovesTheStateInThatFrame) {
    auto* driver = obj->AddComponent<Driver>();
    driver->animator = animator;
    driver->triggerAtFrame = "Ready";
    driver->frame = 3;
    FrameLoop::Step(2, 0.05);
    EXPECT_EQ(driver->seenState, "Idle");
    FrameLoop::Step(1, 0.05);
    EXPECT_EQ(driver->seenState, "Ready");
    // The transition has no duration, so Ready is entered at once and gets the whole 0.05 s of the
    // frame: 0.05 / 0.5 = 0.1.
    EXPECT_NEAR(driver->seenNormalized, 0.05f / 0.5f, 1e-5f);  // Ready advanced by this frame
    EXPECT_FALSE(animator->GetBool("Ready"));                  // consumed by the transition
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Ready"}));
    FrameLoop::Step(1, 0.05);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 0.5f);
}

// CostBullets works as a level and not as a pulse: 3 keeps the any-state condition true on every
// update, so only canTransitionToSelf = false keeps Fill from starting over.
TEST_F(AnimatorTest, IntegerParameterDrivesTransitionsBothWays) {
    FrameLoop::Step(1, 0.1);
    animator->SetInteger("CostBullets", 3);
    FrameLoop::Step(1, 0.1);
    EXPECT_EQ(State(), "Fill");
    FrameLoop::Step(1, 0.1);
    EXPECT_EQ(State(), "Fill");  // no re-entry into itself
    // Two steps of 0.1 s in a 1 s state. A re-entry on the second step would have put this back to
    // 0.1.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
    animator->SetInteger("CostBullets", 0);
    FrameLoop::Step(1, 0.1);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(animator->GetInteger("CostBullets"), 0);
}

// Ready is entered and advanced in the first step, so it stands at 0.1 s after one step, at 0.4 s
// after four and at 0.5 s, its exit time, after five. The 0.2 s blend then takes two more steps.
TEST_F(AnimatorTest, ExitTimeStartsATimedTransitionDuringWhichTheSourceIsCurrent) {
    animator->SetTrigger("Ready");
    FrameLoop::Step(1, 0.1);
    ASSERT_EQ(State(), "Ready");
    FrameLoop::Step(3, 0.1);  // t = 0.4 of 0.5
    EXPECT_FALSE(animator->IsInTransition());
    FrameLoop::Step(1, 0.1);  // reaches the exit time 1.0
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(State(), "Ready");
    EXPECT_TRUE(animator->GetNextStateInfo().IsName("Aim"));
    FrameLoop::Step(1, 0.1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_GT(animator->GetCurrentStateInfo().normalizedTime, 1.0f);  // not looping: keeps counting
    FrameLoop::Step(1, 0.1);                                          // 0.2 s of transition done
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(State(), "Aim");
    // Aim has been advancing during the blend: the two steps after the one that started it give
    // 0.2 s of its 2 s.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.2f / 2.0f, 1e-5f);
    // In a timed transition the target's enter is reported before the source's exit, while the
    // immediate change from Idle to Ready reports the exit first.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Ready", "enter Aim",
                                                 "exit Ready"}));
}

TEST_F(AnimatorTest, AnyStateTriggerPlayRequestsAndUpdateByZero) {
    animator->SetTrigger("Ready");
    FrameLoop::Step(1, 0.1);
    animator->SetTrigger("Bee");
    FrameLoop::Step(1, 0.1);
    EXPECT_EQ(State(), "Idle");
    animator->SetTrigger("Bee");  // any state -> Idle is not taken from Idle itself...
    FrameLoop::Step(1, 0.1);
    EXPECT_TRUE(animator->GetBool("Bee"));  // ...so the trigger stays set
    animator->ResetTrigger("Bee");

    // The last argument is a normalized time: 0.5 of the 2 s state is 1 s in.
    animator->Play("Aim", 0, 0.5f);
    EXPECT_EQ(State(), "Idle");  // requests apply at the next update
    // An update by zero applies the pending request without moving the time, so the 0.5 asked for
    // can be read back exactly.
    animator->Advance(0.0f);
    EXPECT_EQ(State(), "Aim");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f);
    animator->Play("Aim");  // already current, no time: continues
    // Half a second of a 2 s state adds 0.25 to the 0.5 it had; a restart would give 0.25.
    animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.75f);

    // The fade length is in seconds, so the first 0.25 s leaves it half done and the second
    // completes it.
    animator->CrossFadeInFixedTime("Idle", 0.5f);
    animator->Advance(0.25f);
    EXPECT_TRUE(animator->IsInTransition());
    animator->Advance(0.25f);
    EXPECT_EQ(State(), "Idle");

    // None of these three calls is followed by an update, so the messages counted below come from
    // the calls themselves and not from a later step.
    animator->Play("Nowhere");
    animator->SetFloat("NoSuchParameter", 1.0f);
    animator->SetInteger("mSpeed", 1);  // wrong type
    EXPECT_EQ(CountLog("state 'Nowhere' could not be found"), 1);
    EXPECT_EQ(CountLog("parameter 'NoSuchParameter' does not exist"), 1);
    EXPECT_EQ(CountLog("parameter 'mSpeed' is of another type"), 1);
}

// The state's rate is the product of its speed parameter, the animator's speed and the time scale.
// Each part below changes one factor and follows the same running time.
TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleTheState) {
    animator->SetFloat("mSpeed", -1.0f);
    FrameLoop::Step(3, 0.1);
    // Three steps of 0.1 s backwards in a 1 s state. The time runs on below zero even though the
    // state loops; it is not wrapped into 0 to 1.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, -0.3f, 1e-5f);
    animator->SetFloat("mSpeed", 1.0f);
    animator->SetSpeed(2.0f);
    FrameLoop::Step(1, 0.1);
    // Speed 2 over 0.1 s adds 0.2 to -0.3.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, -0.1f, 1e-5f);
    animator->SetSpeed(0.0f);
    FrameLoop::Step(3, 0.1);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, -0.1f, 1e-5f);
    // The animator's speed goes back to 1 first, so that the zero time scale alone accounts for
    // the standstill.
    animator->SetSpeed(1.0f);
    Time::SetTimeScale(0.0);
    FrameLoop::Step(3, 0.1);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, -0.1f, 1e-5f);
}

// Disabling the component only pauses it, while switching the object off and on returns the state,
// its time and the parameters to their defaults.
TEST_F(AnimatorTest, ReactivationResetsButReenablingDoesNot) {
    animator->SetTrigger("Ready");
    animator->SetBool("IsReloading", true);
    FrameLoop::Step(1, 0.1);
    ASSERT_EQ(State(), "Ready");

    animator->SetEnabled(false);
    FrameLoop::Step(2, 0.1);  // a disabled animator does not advance
    animator->SetEnabled(true);
    EXPECT_EQ(State(), "Ready");
    // Still the 0.1 / 0.5 of the single step before the animator was disabled; the two steps in
    // between added nothing.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);

    obj->SetActive(false);
    obj->SetActive(true);
    // Read with no step in between: the reset has taken effect by the time SetActive returns.
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("IsReloading"));
    EXPECT_EQ(animator->GetFloat("mSpeed"), 1.0f);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, StateClipsFireEventsAndOverridesReplaceClips) {
    auto base = std::make_shared<AnimatorController>();
    auto idle = std::make_shared<AnimationClip>("baseAction", 1.0f, WrapMode::Loop);
    idle->AddEvent(0.5f, "Step");
    base->AddState("baseAction", idle, true);
    auto walk = std::make_shared<AnimationClip>("Walk", 4.0f, WrapMode::Loop);
    walk->AddEvent(1.0f, "WalkStep");
    base->AddParameter({"x", AnimatorParameterType::Trigger});
    animator->SetController(ControllerRef(base));
    // Setting a controller enters no state by itself, and the one from SetUp was replaced before
    // any frame ran, so nothing has been reported yet.
    EXPECT_EQ(journal.size(), 0u);
    // 2.2 s of a 1 s loop passes the event at 0.5 s and 1.5 s; the third, at 2.5 s, is not
    // reached.
    FrameLoop::Step(1, 2.2);  // a looping state fires its event once per cycle
    EXPECT_EQ(CountCalls("Step"), 2);
    EXPECT_FLOAT_EQ(animator->GetClipLength("baseAction"), 1.0f);

    auto over = std::make_shared<AnimatorOverrideController>(base, "Woman_2");
    EXPECT_TRUE(over->SetOverride("baseAction", walk));
    // An override names a clip of the base controller, so a name the base lacks is refused.
    EXPECT_FALSE(over->SetOverride("noSuchClip", walk));
    animator->SetController(OverrideRef(over));
    ASSERT_EQ(animator->GetClips().size(), 1u);
    EXPECT_EQ(animator->GetClips()[0]->Name(), "Walk");
    // Lengths are looked up by the clip in use. The base clip's name finds nothing once it is
    // overridden, and the answer is 0.
    EXPECT_EQ(animator->GetClipLength("baseAction"), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 4.0f);
    FrameLoop::Step(1, 1.0);
    EXPECT_EQ(CountCalls("WalkStep"), 1);
    // The count stays at the 2 from before the override: the replaced clip's event no longer
    // fires.
    EXPECT_EQ(CountCalls("Step"), 2);
}

// Writes what it is told into the journal of the running test.
std::vector<std::string>* g_behaviourJournal = nullptr;
class JournalBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo& i) override {
        Note("b-enter " + std::string(i.name));
        // The test sets IsReloading before the trigger and reads it after the step, so a false
        // there shows that a write made inside the callback holds.
        if (i.IsName("Ready")) a.SetBool("IsReloading", false);  // parameters may change here
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& i) override {
        Note("b-exit " + std::string(i.name));
    }
    void OnStateMachineEnter(Animator& a) override {
        Note("m-enter");
        // Runs when the machine starts, before the first transitions are checked, so a count set
        // ahead of the first update does not lead to Fill.
        a.SetInteger("CostBullets", 0);
    }
    void OnStateMachineExit(Animator&) override { Note("m-exit"); }

private:
    static void Note(std::string s) {
        // The pointer is set only while the behaviour test runs; at other times the notes are
        // dropped.
        if (g_behaviourJournal) g_behaviourJournal->push_back(std::move(s));
    }
};
// Registers the class under the name that a controller document lists in "behaviours"; a document
// naming an unregistered one is rejected.
KM_STATE_BEHAVIOUR(JournalBehaviour, "Journal");

TEST_F(AnimatorTest, StateBehavioursRunAfterTheListenersAndTheMachineOnEveryStartAndLeave) {
    g_behaviourJournal = &journal;
    std::string doc = kGunController;
    const std::string ready = R"("length": 0.5})";
    // Both edits search kGunController for exact text. If its spacing or Ready's length changes,
    // find returns npos and replace throws std::out_of_range.
    doc.replace(doc.find(ready), ready.size(), R"("length": 0.5, "behaviours": ["Journal"]})");
    // The name is listed twice on purpose: each entry counts, so every machine enter and exit
    // appears twice in the journal.
    doc.replace(doc.find(R"("defaultState")"), 0, R"("behaviours": ["Journal", "Journal"], )");
    auto ctrl = AnimatorController::FromJsonText(doc, "Gun");
    ASSERT_NE(ctrl, nullptr);
    ASSERT_EQ(ctrl->MachineBehaviours().size(), 2u);
    animator->SetController(ControllerRef(ctrl));
    animator->SetInteger("CostBullets", 3);  // zeroed by the machine's enter before any transition
    FrameLoop::Step(1, 0.1);
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("IsReloading", true);
    animator->SetTrigger("Ready");
    FrameLoop::Step(1, 0.1);
    EXPECT_FALSE(animator->GetBool("IsReloading"));
    animator->SetTrigger("Bee");
    FrameLoop::Step(1, 0.1);
    // The listener's line comes before the behaviour's for the same event. Idle carries no
    // behaviour, so it shows only the listener's lines.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"m-enter", "m-enter", "enter Idle", "exit Idle", "enter Ready",
                                        "b-enter Ready", "exit Ready", "b-exit Ready", "enter Idle"}));

    journal.clear();
    obj->SetActive(false);
    obj->SetActive(true);  // a reset leaves the machine and enters it again on the next update
    FrameLoop::Step(1, 0.1);
    // The new controller has no behaviours and is not stepped, so the last two "m-exit" lines come
    // from the old machine as it is replaced.
    animator->SetController(ControllerRef(AnimatorController::FromJsonText(kGunController, "Gun")));
    // Neither the reset nor the replacement reports an exit of the Idle state; only the machine's
    // own exit is called.
    EXPECT_EQ(journal, (std::vector<std::string>{"m-exit", "m-exit", "m-enter", "m-enter", "enter Idle",
                                                 "m-exit", "m-exit"}));
    // The journal is a member of the fixture and dies with this test, so the global pointer must
    // not outlive it.
    g_behaviourJournal = nullptr;
}

TEST_F(AnimTest, ControllerJsonRejectsBadDocuments) {
    auto ok = AnimatorController::FromJsonText(kGunController, "Gun");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->States().size(), 4u);
    EXPECT_EQ(ok->DefaultState(), ok->FindState("Idle"));
    EXPECT_EQ(ok->AnyStateTransitions().size(), 2u);
    // Without a resolver the length comes from the document's own "length" field.
    EXPECT_FLOAT_EQ(ok->GetClipLength("ready"), 0.5f);

    // A resolver supplies real clips; their lengths and looping are used.
    auto withClips = AnimatorController::FromJsonText(
        R"({"states": [{"name": "A", "clip": "a"}]})", "C", [](std::string_view n) {
            // The document gives neither a length nor "loop", so the 3 s and the looping checked
            // below can only come from this clip.
            return std::make_shared<const AnimationClip>(std::string(n), 3.0f, WrapMode::Loop);
        });
    ASSERT_NE(withClips, nullptr);
    EXPECT_FLOAT_EQ(withClips->States()[0].length, 3.0f);
    EXPECT_TRUE(withClips->States()[0].loop);

    // In order: no states, a repeated state name, an unknown default, an unknown parameter type,
    // an unknown target, a transition with neither condition nor exit time, a comparison on a
    // trigger, a speed parameter that is not a float, an unknown behaviour, and behaviours not
    // given as a list.
    const char* bad[] = {
        R"({"states": []})",
        R"({"states": [{"name": "A"}, {"name": "A"}]})",
        R"({"states": [{"name": "A"}], "defaultState": "B"})",
        R"({"parameters": [{"name": "p", "type": "double"}], "states": [{"name": "A"}]})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
        R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "t", "mode": "greater"}]}]})",
        R"({"parameters": [{"name": "i", "type": "int"}], "states": [{"name": "A", "speedParameter": "i"}]})",
        R"({"states": [{"name": "A", "behaviours": ["NoSuchBehaviour"]}]})",
        R"({"states": [{"name": "A"}], "behaviours": "Journal"})",
    };
    for (const char* b : bad)
        EXPECT_EQ(AnimatorController::FromJsonText(b, "bad"), nullptr) << b;
    // One error for each of the ten documents; adding a document means raising this count.
    EXPECT_EQ(CountLog("animator controller bad:", LogLevel::Error), 10);
}

TEST_F(AnimTest, ControllerBuildersRefuseIndicesThatNameNothing) {
    // Two states, a trigger and a float; every call below names something that is not there.
    auto make = [] {
        // The cases rely on the order of these additions: Go is parameter 0 and Speed is 1, A is
        // state 0 and B is 1. States may be added without a clip.
        auto c = std::make_shared<AnimatorController>();
        c->SetName("built");
        c->AddParameter({"Go", AnimatorParameterType::Trigger});
        c->AddParameter({"Speed", AnimatorParameterType::Float});
        c->AddState("A", nullptr);
        c->AddState("B", nullptr);
        return c;
    };
    auto transition = [](int from, int to, std::vector<AnimatorCondition> conditions = {}) {
        AnimatorTransition t;
        t.from = from;
        t.to = to;
        // Gives a transition without conditions an exit time, so that a case is refused for its
        // index and not for having nothing to start it. It must be read before the next line moves
        // the conditions away.
        t.hasExitTime = conditions.empty();
        t.conditions = std::move(conditions);
        return t;
    };
    struct Case {
        const char* name;
        std::function<bool(AnimatorController&)> call;  // true when the call reported success
    };
    const Case cases[] = {
        {"transition from a state past the end",
         [&](AnimatorController& c) { return c.AddTransition(transition(2, 0)) >= 0; }},
        {"transition from below any",
         [&](AnimatorController& c) { return c.AddTransition(transition(-2, 0)) >= 0; }},
        {"transition to no state",
         [&](AnimatorController& c) { return c.AddTransition(transition(0, 5)) >= 0; }},
        {"condition on no parameter",
         [&](AnimatorController& c) {
             return c.AddTransition(transition(0, 1, {{7, ConditionMode::If, 0}})) >= 0;
         }},
        {"condition mode unfit for a trigger",
         [&](AnimatorController& c) {
             // The source -1 means any state and parameter 0 exists, so the mode is the only thing
             // wrong here.
             return c.AddTransition(transition(-1, 1, {{0, ConditionMode::Greater, 0}})) >= 0;
         }},
        {"default state past the end", [](AnimatorController& c) { return c.SetDefaultState(2); }},
        {"speed of no state", [](AnimatorController& c) { return c.SetStateSpeedParameter(3, 1); }},
        {"speed from no parameter", [](AnimatorController& c) { return c.SetStateSpeedParameter(0, 9); }},
        {"speed from a trigger", [](AnimatorController& c) { return c.SetStateSpeedParameter(0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        // A new controller and an empty log for each case, so the single error and the untouched
        // defaults belong to that call alone.
        auto ctrl = make();
        EXPECT_FALSE(c.call(*ctrl));
        EXPECT_EQ(CountLog("animator controller built:", LogLevel::Error), 1);
        // A refused call must leave no trace: no transition in any list checked here, the default
        // state still 0 and the speed parameter still -1, which means none.
        EXPECT_TRUE(ctrl->Transitions().empty());
        EXPECT_TRUE(ctrl->AnyStateTransitions().empty());
        EXPECT_TRUE(ctrl->States()[0].transitions.empty());
        EXPECT_EQ(ctrl->DefaultState(), 0);
        EXPECT_EQ(ctrl->States()[0].speedParameter, -1);
    }
    // The same calls with indices that exist are taken.
    ClearLog();
    auto ctrl = make();
    EXPECT_EQ(ctrl->AddTransition(transition(0, 1, {{0, ConditionMode::If, 0}})), 0);
    // The return value is the position in the controller's one list of transitions. States and the
    // any-state list store these positions, which is why the latter holds 1 although it has a
    // single entry.
    EXPECT_EQ(ctrl->AddTransition(transition(-1, 0)), 1);
    EXPECT_TRUE(ctrl->SetDefaultState(1));
    EXPECT_TRUE(ctrl->SetStateSpeedParameter(0, 1));
    EXPECT_EQ(ctrl->States()[0].transitions, std::vector<int>{0});
    EXPECT_EQ(ctrl->AnyStateTransitions(), std::vector<int>{1});
    EXPECT_EQ(ctrl->DefaultState(), 1);
    EXPECT_EQ(ctrl->States()[0].speedParameter, 1);
    EXPECT_EQ(CountLog("animator controller", LogLevel::Error), 0);
}

}  // namespace
}  // namespace km::test

namespace km::test {
namespace {

TEST_F(AnimatorTest, LayersAboveTheBaseEachPlayOneStateWithoutTransitions) {
    animator->Play("Aim", 1);
    EXPECT_EQ(CountLog("layer 1 does not exist", LogLevel::Warning), 1) << "one layer by default";
    // Three layers are numbered 0 to 2, so the request for layer 3 below is refused.
    animator->SetLayerCount(3);
    EXPECT_EQ(animator->GetLayerCount(), 3);
    EXPECT_FALSE(animator->GetCurrentStateInfo(1).IsValid()) << "no state until one is played";
    animator->Play("Ready", 1);
    // The start is given in seconds: 0.5 s plus two steps of 0.1 s is 0.7 s of Aim's 2 s.
    animator->PlayInFixedTime("Aim", 2, 0.5f);
    animator->Play("Aim", 3);
    EXPECT_EQ(CountLog("layer 3 does not exist", LogLevel::Warning), 1);
    FrameLoop::Step(2, 0.1);
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Ready"));
    EXPECT_NEAR(animator->GetCurrentStateInfo(1).normalizedTime, 0.2f / 0.5f, 1e-5f);
    EXPECT_NEAR(animator->GetCurrentStateInfo(2).normalizedTime, 0.7f / 2.0f, 1e-5f);
    // Brings Ready on layer 1 to 1.2 s, far past the 0.5 s at which the base layer would begin its
    // transition to Aim.
    FrameLoop::Step(10, 0.1);
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Ready")) << "no exit-time transition on a layer";
    EXPECT_EQ(State(), "Idle") << "the base layer is untouched";
    animator->Play("Ready", 1);  // keeps its time: already playing
    // An explicit time restarts even the state that is already playing; one step later it stands
    // at 0.1 s of 0.5 s.
    animator->Play("Ready", 1, 0.0f);
    FrameLoop::Step(1, 0.1);
    EXPECT_NEAR(animator->GetCurrentStateInfo(1).normalizedTime, 0.1f / 0.5f, 1e-5f);
}

}  // namespace
}  // namespace km::test
