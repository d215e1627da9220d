#pragma once
// MediatorPlug: placed on a view object, it makes that view's mediator when the object is created
// and removes it when the object is destroyed.
//
// Which mediator a plug makes comes from the enum-to-mediator map, filled by registration: each
// subsystem registers its mediator class for its enum value when it starts up, e.g.
//
//   MediatorPlug::Register<SplashMediator>(MediatorEnum::Splash, "SplashMediator");
//   // SplashMediator has a constructor (std::string name, km::GameObject* view)
//
// In documents: {"type": "MediatorPlug", "fields": {"mediatorEnum": "Splash"}}.
// Creation (Awake): the mediator of `mediatorEnum` is made with its class name as name and the
// plug's object as view, registered with OrvexFacade (which keeps the first of two mediators of
// one name) and signed in to Core::MediatorMgr under the same name (which keeps the latest). A
// value without a registered class (Rec, or one not registered yet) makes nothing; the game
// registers AnonymousMediator for Anonymous, the default value. Either way the
// plug marks itself Entity_MediatorPlug.
// Destruction (OnDestroy): the plug removes only the mediator instance it made: from
// Core::MediatorMgr when that still holds it under the name, and from the facade when the facade's
// mediator of that name is it. So of two plugs with the same enum, destroying one never takes
// away the other's mediator. A single scene load tears the old scene's plugs down before the new
// scene's objects are made, so a re-created view gets its mediator.
// The map is a static registry (reset by the service registry). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/mvc/Mediator.h"
#include "engine/scene/GameObject.h"
#include "frame/core/Entity.h"

enum class MediatorEnum { Anonymous = 0, Splash = 1, Game = 2, Shoot = 3, Rec = 4, Quit = 5, Loading = 6 };
// Documents name the values ("mediatorEnum": "Splash").
KM_ENUM_NAMES(MediatorEnum, {"Anonymous", MediatorEnum::Anonymous}, {"Splash", MediatorEnum::Splash},
              {"Game", MediatorEnum::Game}, {"Shoot", MediatorEnum::Shoot}, {"Rec", MediatorEnum::Rec},
              {"Quit", MediatorEnum::Quit}, {"Loading", MediatorEnum::Loading});

// The mediator class registered for an enum value.
struct MediatorClass {
    using Factory =
        std::function<std::shared_ptr<km::Mediator>(const std::string& name, km::GameObject* view)>;
    std::string name;  // the class's simple name: the mediator's name
    Factory create;
};

class MediatorPlug : public Entity {
public:
    MediatorPlug() = default;
    explicit MediatorPlug(MediatorEnum e) : mediatorEnum(e) {}

    MediatorEnum mediatorEnum = MediatorEnum::Anonymous;

    km::GameObject* GetView() const { return GetGameObject(); }
    // The class registered for mediatorEnum, or null.
    const MediatorClass* MediatorType() const { return preDefined(mediatorEnum); }
    // That class's name, or the empty text.
    std::string Name() const;
    // The mediator this plug made (null when it made none).
    const std::shared_ptr<km::Mediator>& Created() const { return created_; }

    void Awake() override;
    void OnDestroy() override;

    // ---- the enum-to-mediator map ----
    // Registers (or replaces) the class of an enum value. An empty name or factory is refused
    // with one error line.
    static bool Register(MediatorEnum e, std::string className, MediatorClass::Factory factory);
    template <class M>
    static bool Register(MediatorEnum e, std::string className) {
        return Register(e, std::move(className), [](const std::string& name, km::GameObject* view) {
            return std::make_shared<M>(name, view);
        });
    }
    static void Unregister(MediatorEnum e);
    static const MediatorClass* preDefined(MediatorEnum e);

private:
    std::shared_ptr<km::Mediator> created_;
};
