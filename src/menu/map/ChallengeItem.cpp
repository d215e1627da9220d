#include "menu/map/ChallengeItem.h"

#include <string>

#include "data/TableData.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"

void ChallengeItem::OnLevelEnter() {
    if (maxLevel > 0 && wrapperData.challengeData) Global::currLevel(wrapperData.challengeData->ID);
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::LeveLEnterInfo));
    EnterViewPanel* panel = obj ? obj->GetComponent<EnterViewPanel>() : nullptr;
    if (!panel) return;
    panel->showEnterView(wrapperData, itemworker_);
    if (km::GameObject* controller = km::GameObject::FindWithTag("GameController"))
        obj->GetTransform().SetParent(controller->GetTransform().GetParent(), false);
    if (km::RectTransform* rect = km::GetRectTransform(obj)) {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
    }
    obj->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

KM_COMPONENT(ChallengeItem, "ChallengeItem", km::Field("id", &ChallengeItem::id),
             km::Field("maxLevel", &ChallengeItem::maxLevel));
