/*
 * Shows the banner backdrop at a given height. Without an image nothing happens; without a
 * rectangle the image is still activated but keeps its size.
 */
#include "services/ads/AdExhibitionUI.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void AdExhibitionUI::OnShowBanner(float height) {
    km::Image* image = AdBgImg.Get();
    if (!image) return;
    image->GetGameObject()->SetActive(true);
    if (km::RectTransform* rect = image->GetGameObject()->GetComponent<km::RectTransform>())
        rect->SetSizeDelta({0.0f, height});
}

KM_COMPONENT(AdExhibitionUI, "AdExhibitionUI", km::Field("AdBgImg", &AdExhibitionUI::AdBgImg));
