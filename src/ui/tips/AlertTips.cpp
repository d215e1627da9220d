/*
 * Creates a text tip from a template and lets each tip schedule its own removal.
 */
#include "ui/tips/AlertTips.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/schedule/Timers.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"

AlertTips* AlertTips::ShowTips(std::string_view content, const glm::vec3& pos) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::AlertTips));
    if (!obj) return nullptr;
    obj->GetTransform().SetLocalPosition(pos);
    AlertTips* tip = obj->GetComponent<AlertTips>();
    if (tip) tip->Show(content);
    return tip;
}

void AlertTips::Show(std::string_view content) {
    if (km::Text* text = tipsContent.Get()) text->SetText(content);
    km::ClipPlayer* player = mAnimation.Get();
    // A repeated call during the clip changes only the text, so the removal time set by the
    // earlier call stands.
    if (player && player->IsPlaying(kClip)) return;
    if (player && player->Play(kClip))
        if (km::AnimationState* state = player->GetState(kClip)) state->SetSpeed(0.3f);
    // Reached even when there is no player or the clip fails to start, so a tip without animation
    // is still removed.
    km::Timers::DestroyAfter(GetGameObject(), 1.0);
}

KM_COMPONENT(AlertTips, "AlertTips", km::Field("tipsContent", &AlertTips::tipsContent),
             km::Field("mAnimation", &AlertTips::mAnimation));
