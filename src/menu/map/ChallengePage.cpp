/*
 * Fills a fixed grid of level cells from a list of entries. Awake makes the cells once, and each
 * later ConfigureCellData call reuses them by index, passing on the list's loader for taps.
 */
#include "menu/map/ChallengePage.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "menu/map/ChallengeItem.h"
#include "rewards/fly/CurrencyAniCtrl.h"
#include "ui/list/ScrollableAreaController.h"

void ChallengePage::Awake() {
    OnInit();
    // Without a Content object the cells go under the page itself.
    km::GameObject* parent = Content.Get() ? Content.Get() : GetGameObject();
    if (!ItemPrefab) return;
    for (int i = 0; i < columns * rows; ++i) {
        km::GameObject* obj = km::Instantiate(*ItemPrefab, &parent->GetTransform());
        ChallengeItem* cell = obj ? obj->GetComponent<ChallengeItem>() : nullptr;
        // A copy without a ChallengeItem is not added, so `items` can be shorter than columns *
        // rows.
        if (cell) items.push_back(cell->GetHandleAs<ChallengeItem>());
    }
}

void ChallengePage::ConfigureCellData() {
    // The pointer form of any_cast gives null for other data, and the cells then stay as they
    // were.
    const auto* entries = std::any_cast<std::vector<StageWrapperData>>(&dataObject);
    if (!entries) return;
    const ScrollableAreaController* list = controller.Get();
    for (size_t i = 0; i < items.size(); ++i) {
        ChallengeItem* cell = items[i].Get();
        if (!cell) continue;
        if (i < entries->size()) {
            cell->ConfigureCellData((*entries)[i], currencyAniCtrl.Get());
            cell->GetGameObject()->SetActive(true);
            // The loader is set on every redraw; without a list an empty one replaces any older
            // loader.
            cell->itemworker(list ? list->itemworker : EnterViewPanel::Loader());
        } else {
            cell->GetGameObject()->SetActive(false);
        }
    }
}

KM_COMPONENT(ChallengePage, "ChallengePage", km::Field("deactivateIfNull", &ChallengePage::deactivateIfNull),
             km::Field("columns", &ChallengePage::columns), km::Field("rows", &ChallengePage::rows),
             km::Field("ItemPrefab", &ChallengePage::ItemPrefab),
             km::Field("Content", &ChallengePage::Content));
