/*
 * Draws one page of the scrolling level map: road, background and level cells at given positions.
 * Awake loads the cell template, and ConfigureCellData then makes cells as a page needs them and
 * reuses them for later data. Each cell gets its entry, its position and the list's loader for
 * taps.
 */
#include "menu/map/MapPage.h"

#include <algorithm>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "menu/map/ChallengeItem.h"
#include "rewards/fly/CurrencyAniCtrl.h"
#include "ui/list/ScrollableAreaController.h"

void MapPage::Awake() {
    OnInit();
    using Qel::Loader::ResCacheMode;
    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(
        std::string(ResourcePaths::MapItem), "", ResCacheMode::No_Cache | ResCacheMode::Template);
    // The cast gives null for a failed load as well as for an asset of another type; the page then
    // makes no cells but still shows its background.
    itemPrefab = std::dynamic_pointer_cast<const km::Template>(asset);
    if (!itemPrefab) km::Log::Errorf("MapPage: no template {}", ResourcePaths::MapItem);
}

void MapPage::ShowBoats(int bgIndex) {
    // An index outside the list returns before the loop, so the present background stays instead
    // of all being hidden.
    if (bgIndex < 0 || bgIndex >= static_cast<int>(mContent.size())) return;
    for (size_t i = 0; i < mContent.size(); ++i)
        if (km::GameObject* bg = mContent[i].Get()) bg->SetActive(static_cast<int>(i) == bgIndex);
}

void MapPage::ConfigureCellData() {
    const PageData* page = std::any_cast<PageData>(&dataObject);
    if (!page) return;
    if (km::GameObject* road = Road.Get()) road->SetActive(page->ShowRoad);
    ShowBoats(page->BgIndex);
    const ScrollableAreaController* list = controller.Get();
    // The larger count covers both directions: 5 cells and 8 items make 3 new cells, while 8 cells
    // and 5 items hide the last 3.
    const size_t count = std::max(items.size(), page->ItemsData.size());
    for (size_t i = 0; i < count; ++i) {
        if (i >= items.size()) {
            km::GameObject* obj = itemPrefab ? km::Instantiate(*itemPrefab, &GetTransform()) : nullptr;
            ChallengeItem* made = obj ? obj->GetComponent<ChallengeItem>() : nullptr;
            // A failed copy still takes a slot with an empty handle. That keeps cell i paired with
            // item i, and the slot is skipped on later draws.
            items.push_back(made ? made->GetHandleAs<ChallengeItem>() : km::Handle<ChallengeItem>());
        }
        ChallengeItem* cell = items[i].Get();
        if (!cell) continue;
        if (i < page->ItemsData.size()) {
            const ItemData& item = page->ItemsData[i];
            cell->ConfigureCellData(item.Cfg, currencyAniCtrl.Get());
            cell->GetGameObject()->SetActive(true);
            if (km::RectTransform* r = km::GetRectTransform(cell->GetGameObject()))
                r->SetAnchoredPosition(item.Pos);
            // Copied again on each draw, so a reused cell does not keep the loader of an earlier
            // one.
            cell->itemworker(list ? list->itemworker : EnterViewPanel::Loader());
        } else {
            cell->GetGameObject()->SetActive(false);
        }
    }
}

KM_COMPONENT(MapPage, "MapPage", km::Field("deactivateIfNull", &MapPage::deactivateIfNull),
             km::Field("Bg", &MapPage::Bg), km::Field("Road", &MapPage::Road),
             km::Field("mContent", &MapPage::mContent));
