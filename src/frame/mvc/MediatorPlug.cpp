/*
 * Connects view objects to mediators through a static map from enum values to named factories.
 * Registration fills the map, Awake looks up the plug's value, builds the mediator and enters it
 * in the facade and the manager, and OnDestroy takes it out of both. The plug holds its own
 * reference in between, which is how it recognises its instance later, so a class has to be
 * registered before its plug awakes.
 */
#include "frame/mvc/MediatorPlug.h"

#include <map>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "frame/core/Core.h"
#include "frame/mvc/OrvexFacade.h"

namespace {

std::map<MediatorEnum, MediatorClass>& Map() {
    static km::Resettable<std::map<MediatorEnum, MediatorClass>> map("MediatorPlug", km::ResetLayer::Game);
    return *map;
}

}  // namespace

bool MediatorPlug::Register(MediatorEnum e, std::string className, MediatorClass::Factory factory) {
    // Refusing an empty factory here lets Awake call create without testing it; calling an empty
    // std::function throws.
    if (className.empty() || !factory) {
        km::Log::Errorf("MediatorPlug.Register: enum {} needs a class name and a factory",
                        static_cast<int>(e));
        return false;
    }
    Map()[e] = MediatorClass{std::move(className), std::move(factory)};
    return true;
}

void MediatorPlug::Unregister(MediatorEnum e) {
    Map().erase(e);
}

const MediatorClass* MediatorPlug::preDefined(MediatorEnum e) {
    auto& map = Map();
    auto it = map.find(e);
    // Map nodes do not move, so the pointer outlives registrations of other values, but not
    // Unregister of this one.
    return it == map.end() ? nullptr : &it->second;
}

std::string MediatorPlug::Name() const {
    const MediatorClass* type = MediatorType();
    return type ? type->name : std::string();
}

void MediatorPlug::Awake() {
    OrvexFacade& facade = OrvexFacade::Instance();
    if (const MediatorClass* type = MediatorType()) {
        std::shared_ptr<km::Mediator> mediator = type->create(type->name, GetGameObject());
        if (mediator) {
            created_ = mediator;
            facade.RegisterMediator(mediator);
            if (QelCore::Core::MediatorMgr) QelCore::Core::MediatorMgr->signIn(type->name, mediator);
        } else {
            km::Log::Errorf("MediatorPlug: the factory of {} made no mediator", type->name);
        }
    }
    mEntityType = EntityType::Entity_MediatorPlug;
}

void MediatorPlug::OnDestroy() {
    if (!created_) return;
    // The mediator's own name is used, not Name(), because the map entry may have been replaced or
    // removed since Awake.
    const std::string& name = created_->GetMediatorName();
    if (auto& mgr = QelCore::Core::MediatorMgr) {
        const auto* held = mgr->find(name);
        // The name alone does not prove ownership: signIn replaces, so a second plug's mediator
        // may be stored under it by now.
        if (held && *held == created_) mgr->signOut(name);
    }
    if (OrvexFacade* facade = OrvexFacade::InstanceIfMade()) {
        if (facade->RetrieveMediator(name) == created_) facade->RemoveMediator(name);
    }
    // Released last, since name may refer to text inside the mediator.
    created_.reset();
}

KM_COMPONENT(MediatorPlug, "MediatorPlug", km::Field("mediatorEnum", &MediatorPlug::mediatorEnum));
