#pragma once
// StateMachineBehaviour: code that an animator controller attaches, by registered type name, to
// one of its states or to its state machine. Every Animator that runs the controller makes its
// own instances (they may keep per-animator state) when the controller is set, and drops them when
// it is replaced or the animator goes away.
//
// When each operation runs is stated in Animator.h. The operations run on the main thread, in the
// animator's update; they may set parameters, Play or CrossFade. No exception may leave them.
//
// Registering a type is one declaration beside the class, made during static initialisation:
//
//   class ResetOnEntry : public km::StateMachineBehaviour { ... };
//   KM_STATE_BEHAVIOUR(ResetOnEntry, "ResetOnEntry");
//
// Registrations are facts about the program's code (like component types): no reset drops them. A
// name registered again for another factory replaces nothing (one log line). Create answers null
// for an unknown name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace km {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // A state carrying the behaviour was entered / left.
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
    // The machine carrying the behaviour was entered (its start and every reset) / left.
    virtual void OnStateMachineEnter(Animator&) {}
    virtual void OnStateMachineExit(Animator&) {}
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

class StateBehaviourRegistry {
public:
    static bool Register(std::string name, StateBehaviourFactory factory);
    static bool Has(std::string_view name);
    // A new instance of the named type; null when no type has that name.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);

    template <class T>
    static bool Register(const char* name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                      "KM_STATE_BEHAVIOUR: the type must derive from km::StateMachineBehaviour");
        return Register(name, [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
    }
};

}  // namespace km

#define KM_STATE_BEHAVIOUR_CAT2(a, b) a##b
#define KM_STATE_BEHAVIOUR_CAT(a, b) KM_STATE_BEHAVIOUR_CAT2(a, b)
#define KM_STATE_BEHAVIOUR(Type, Name)                                                          \
    [[maybe_unused]] static const bool KM_STATE_BEHAVIOUR_CAT(kmStateBehaviour_, __COUNTER__) = \
        ::km::StateBehaviourRegistry::Register<Type>(Name)
