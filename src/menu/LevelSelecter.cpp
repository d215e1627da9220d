#include "menu/LevelSelecter.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/core/ServiceRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"

namespace {
km::Handle<LevelSelecter>& Slot() {
    static km::Handle<LevelSelecter>* slot = [] {
        static km::Handle<LevelSelecter> h;
        km::ServiceRegistry::RegisterReset("LevelSelecter", km::ResetLayer::Game, [] { h.Reset(); });
        return &h;
    }();
    return *slot;
}
}  // namespace

LevelSelecter* LevelSelecter::Current() {
    return Slot().Get();
}

LevelSelecter* LevelSelecter::ShowLevelSelecter() {
    LevelSelecter* selecter = Current();
    if (!selecter) {
        km::GameObject* obj = km::GameObject::Create("LevelSelecter");
        obj->SetActive(false);
        selecter = obj->AddComponent<LevelSelecter>();
        Slot() = selecter->GetHandleAs<LevelSelecter>();
    }
    if (!selecter->autoEnter) km::Messenger::Broadcast(kBlurOpen);
    selecter->GetGameObject()->SetActive(true);
    return selecter;
}

KM_COMPONENT(LevelSelecter, "LevelSelecter", km::Field("autoEnter", &LevelSelecter::autoEnter));
