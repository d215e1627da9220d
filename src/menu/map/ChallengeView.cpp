/*
 * Cuts a list of level entries into pages and drives the PageView that shows them. showChallenge
 * must run before the buttons have any effect, because it finds the view and stores the handle
 * they use. The page size comes from the cell template, so the slices match the grid that
 * ChallengePage builds.
 */
#include "menu/map/ChallengeView.h"

#include <algorithm>
#include <any>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "frame/core/Core.h"
#include "menu/map/ChallengePage.h"
#include "menu/map/PageView.h"

void ChallengeView::Start() {
    const km::Handle<ChallengeView> me = GetHandleAs<ChallengeView>();
    if (km::Button* b = btnRight.Get())
        b->OnClick().Add([me] {
            if (ChallengeView* v = me.Get()) v->BtnRight();
        });
    if (km::Button* b = btnLeft.Get())
        b->OnClick().Add([me] {
            if (ChallengeView* v = me.Get()) v->BtnLeft();
        });
}

void ChallengeView::showChallenge(const std::vector<StageWrapperData>& list, EnterViewPanel::Loader worker) {
    PageView* view = GetGameObject()->GetComponentInChildren<PageView>(true);
    if (!view) return;
    pageView_ = view->GetHandleAs<PageView>();
    const ChallengePage* page =
        view->cellPrefab.Get() ? dynamic_cast<const ChallengePage*>(view->cellPrefab.Get()) : nullptr;
    // At least 1, since this is both the loop step and a divisor: 0 would never advance the loop.
    // A template of another type also counts as one entry per page.
    const size_t perPage = page ? static_cast<size_t>(std::max(page->columns * page->rows, 1)) : 1;
    std::vector<std::any> pages;
    // With 14 entries and 6 per page the slices are 0-5, 6-11 and 12-13; the min keeps the last
    // one inside the list.
    for (size_t b = 0; b < list.size(); b += perPage)
        pages.emplace_back(std::vector<StageWrapperData>(
            list.begin() + static_cast<std::ptrdiff_t>(b),
            list.begin() + static_cast<std::ptrdiff_t>(std::min(b + perPage, list.size()))));
    if (pages.empty()) pages.emplace_back(std::vector<StageWrapperData>());
    // Set before the pages are handed over, because ChallengePage copies the loader from its list
    // while it configures its cells.
    view->itemworker = std::move(worker);
    view->InitializeWithData(std::move(pages));
    const auto* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    const int maxlevel = proxy ? proxy->maxlevel() : 0;
    view->SetPage((maxlevel + 1) / static_cast<int>(perPage));
}

void ChallengeView::BtnRight() {
    // The handle is empty until showChallenge has found a view, so an earlier click does nothing.
    if (PageView* v = pageView_.Get()) v->PageTo(v->currentPageIndex + 1);
}

void ChallengeView::BtnLeft() {
    if (PageView* v = pageView_.Get()) v->PageTo(v->currentPageIndex - 1);
}

KM_COMPONENT(ChallengeView, "ChallengeView", km::Field("btnRight", &ChallengeView::btnRight),
             km::Field("btnLeft", &ChallengeView::btnLeft), km::Op("BtnRight", &ChallengeView::BtnRight),
             km::Op("BtnLeft", &ChallengeView::BtnLeft));
