/*
 * Snaps a horizontal scroll list to whole pages. InitializeWithData fills posList, and PageTo and
 * SetPage look their targets up there, so both ignore every index until it has run. A drag
 * suspends the glide in Update through isDrag, and its end picks a page and hands over to PageTo,
 * which starts the glide again by resetting startTime and stopMove.
 */
#include "menu/map/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/list/ScrollableCell.h"

float PageView::Horizontal() {
    km::ScrollRect* r = rect.Get();
    return r ? r->GetNormalizedPosition().x : 0.0f;
}

void PageView::SetHorizontal(float value) {
    km::ScrollRect* r = rect.Get();
    if (!r) return;
    glm::vec2 n = r->GetNormalizedPosition();
    n.x = value;
    r->SetNormalizedPosition(n);
}

// The base class lays the list out first because Rows and GetContentSize are read from the result.
// Four pages of 500 in a content of 2000 give 0, 500/1500 = 0.33, 0.67 and 1. With two pages or
// fewer the loop does not run.
void PageView::InitializeWithData(std::vector<std::any> cellDataList) {
    Init();
    ScrollableAreaController::InitializeWithData(std::move(cellDataList));
    const int pages = Rows();
    const float contentWidth = GetContentSize().x;
    posList.push_back(0.0f);
    for (int i = 1; i <= pages - 2; ++i)
        posList.push_back(cellWidth * static_cast<float>(i) / (contentWidth - cellWidth));
    posList.push_back(1.0f);
}

void PageView::Update() {
    // Runs before the early return so that cells are also updated during a drag.
    UpdateCells();
    if (isDrag || stopMove) return;
    startTime += static_cast<float>(km::Time::DeltaTime());
    const float t = startTime * smooting;
    const float from = Horizontal();
    // Interpolates from the present position, not from where the glide began, so it closes in
    // faster than linearly. With smooting = 4, t reaches 1 after 0.25 s; the clamp then lands
    // exactly on the target, even after a long frame.
    SetHorizontal(from + (targethorizontal - from) * std::clamp(t, 0.0f, 1.0f));
    if (t >= 1.0f) stopMove = true;
}

void PageView::PageTo(int index) {
    if (index < 0 || index >= static_cast<int>(posList.size())) return;
    // The callback fires only on a real change, while the glide below restarts for the same page
    // too; that is what pulls a short drag back.
    if (index != currentPageIndex) {
        currentPageIndex = index;
        if (OnPageChanged) OnPageChanged(index);
    }
    targethorizontal = posList[static_cast<size_t>(index)];
    startTime = 0.0f;
    isDrag = false;
    stopMove = false;
}

// Unlike PageTo, moves without calling OnPageChanged.
void PageView::SetPage(int index) {
    if (index < 0 || index >= static_cast<int>(posList.size())) return;
    currentPageIndex = index;
    targethorizontal = posList[static_cast<size_t>(index)];
    SetHorizontal(targethorizontal);
}

void PageView::OnBeginDrag(const km::PointerEvent&) {
    isDrag = true;
    startDragHorizontal = Horizontal();
}

void PageView::OnEndDrag(const km::PointerEvent&) {
    const int pages = Rows();
    const float delta = (Horizontal() - startDragHorizontal) * static_cast<float>(pages);
    int step = static_cast<int>(std::trunc(delta));
    // Less than a whole page was dragged. With 4 pages and sensitivity = 0.3, a move of 0.2 gives
    // delta 0.8 and floor(1.1) = 1 page; 0.15 gives floor(0.9) = 0. Using the absolute value makes
    // both directions behave alike.
    if (step == 0 && delta != 0.0f) {
        const int whole = static_cast<int>(std::floor(std::fabs(delta) + sensitivity));
        step = delta < 0.0f ? -whole : whole;
    }
    isDrag = false;
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs its
    // bounds in order.
    PageTo(std::clamp(currentPageIndex + step, 0, std::max(pages - 1, 0)));
}

KM_COMPONENT(PageView, "PageView", km::Field("cellPrefab", &PageView::cellPrefab),
             km::Field("NUMBER_OF_COLUMNS", &PageView::NUMBER_OF_COLUMNS),
             km::Field("Reverse", &PageView::Reverse), km::Field("canvasRec", &PageView::canvasRec),
             km::Field("cellWidth", &PageView::cellWidth), km::Field("cellHeight", &PageView::cellHeight),
             km::Field("cellOffset", &PageView::cellOffset),
             km::Field("adapationType", &PageView::adapationType),
             km::Field("curPlayer", &PageView::curPlayer), km::Field("stopMove", &PageView::stopMove),
             km::Field("smooting", &PageView::smooting), km::Field("sensitivity", &PageView::sensitivity));
