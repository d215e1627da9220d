#include "services/ads/AdExhibitionUI.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

void AdExhibitionUI::OnShowBanner(float height) {
    km::RectTransform* rect = bg.Get();
    if (!rect) return;
    rect->SetSizeDelta({rect->GetSizeDelta().x, height});
    rect->GetGameObject()->SetActive(true);
}

KM_COMPONENT(AdExhibitionUI, "AdExhibitionUI", km::Field("bg", &AdExhibitionUI::bg));
