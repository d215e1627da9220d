/*
 * Stores what an owning list passes to a cell and finds the scene's currency animation controller,
 * keeping the other objects as handles; null arguments become empty handles.
 */
#include "ui/list/ScrollableCell.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "rewards/fly/CurrencyAniCtrl.h"
#include "ui/list/ScrollableAreaController.h"

void ScrollableCell::OnInit() {
    CurrencyAniCtrl* ctrl = km::SceneManager::FindFirst<CurrencyAniCtrl>(true);
    currencyAniCtrl = ctrl ? ctrl->GetHandleAs<CurrencyAniCtrl>() : km::Handle<CurrencyAniCtrl>();
}

void ScrollableCell::Init(ScrollableAreaController* owner, std::any data, int index, float height,
                          float width, ScrollableCell* parent) {
    controller =
        owner ? owner->GetHandleAs<ScrollableAreaController>() : km::Handle<ScrollableAreaController>();
    dataObject = std::move(data);
    dataIndex = index;
    cellHeight = height;
    cellWidth = width;
    parentCell = parent ? parent->GetHandleAs<ScrollableCell>() : km::Handle<ScrollableCell>();
    // Tests dataObject, since data was moved from above and no longer tells whether the list
    // passed a value. With deactivateIfNull false the active state is left as it was.
    if (deactivateIfNull) GetGameObject()->SetActive(dataObject.has_value());
}

KM_COMPONENT(ScrollableCell, "ScrollableCell",
             km::Field("deactivateIfNull", &ScrollableCell::deactivateIfNull));
