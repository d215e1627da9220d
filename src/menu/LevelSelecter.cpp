#include "menu/LevelSelecter.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"

namespace {
km::Handle<LevelSelecter>& Slot() {
    static km::Resettable<km::Handle<LevelSelecter>> slot("LevelSelecter", km::ResetLayer::Game);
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
