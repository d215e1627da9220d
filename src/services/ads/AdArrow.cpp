#include "services/ads/AdArrow.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/res/UnPackTemplates.h"
#include "services/ads/AdManager.h"

AdArrow* AdArrow::ShowAdPanel(const corvane::ChallengeDataDefine* /*challenge*/, int32_t score,
                              WeaponType /*weaponType*/) {
    km::GameObject* go = UnPackTemplates::Instantiate(kPath);
    AdArrow* panel = go ? go->GetComponent<AdArrow>() : nullptr;
    if (!panel) {
        km::Log::Errorf("AdArrow.ShowAdPanel: {} has no AdArrow", kPath);
        return nullptr;
    }
    panel->score = score;
    return panel;
}

void AdArrow::OnContinue() {
    std::function<void()> quit = OnQuit;
    km::GameObject::Destroy(GetGameObject());
    if (quit) quit();
}

void AdArrow::OnWatch() {
    const km::Handle<AdArrow> self = GetHandleAs<AdArrow>();
    AdManager::LoadAndShowRewardedAd(
        [self](bool success, const std::string&, int) {
            AdArrow* panel = self.Get();
            if (!success || !panel) return;
            std::function<void()> done = panel->OnWatchEnd;
            km::GameObject::Destroy(panel->GetGameObject());
            if (done) done();
        },
        2.0f);
}

KM_COMPONENT(AdArrow, "AdArrow", km::Field("score", &AdArrow::score),
             km::Op("OnContinue", &AdArrow::OnContinue), km::Op("OnWatch", &AdArrow::OnWatch));
