/*
 * Shows a long data list through a fixed set of cell objects. Init must run first: it binds the
 * scroll rect, settles cell size and column count, and fills localCellsPool. InitializeWithData
 * then moves cells into cellsInUse and lays them out from index 0. After that, UpdateCells turns
 * the content's position into a first line each frame and passes cells through the pool to their
 * new indices. Both lists hold handles, and a cell is in just one of them at a time.
 */
#include "ui/list/ScrollableAreaController.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/list/ScrollableCell.h"

bool ScrollableAreaController::IsHorizontal() const {
    const km::ScrollRect* r = rect.Get();
    return r && r->horizontal;
}

int ScrollableAreaController::Rows() const {
    if (!allCellsData) return 0;
    const int count = static_cast<int>(allCellsData->size());
    const int columns = std::max(NUMBER_OF_COLUMNS, 1);
    // Integer ceiling: 10 items in 3 columns give (10 + 2) / 3 = 4 lines.
    return (count + columns - 1) / columns;
}

void ScrollableAreaController::Init() {
    // The bindings come first because the steps below read them: IsHorizontal needs rect, and both
    // adapt functions need canvasScaler.
    km::GameObject* canvasObj = canvasRec.Get() ? canvasRec.Get()->GetGameObject() : nullptr;
    km::CanvasScaler* scaler = canvasObj ? canvasObj->GetComponent<km::CanvasScaler>() : nullptr;
    canvasScaler = scaler ? scaler->GetHandleAs<km::CanvasScaler>() : km::Handle<km::CanvasScaler>();
    km::ScrollRect* scroll = GetGameObject()->GetComponent<km::ScrollRect>();
    rect = scroll ? scroll->GetHandleAs<km::ScrollRect>() : km::Handle<km::ScrollRect>();
    content = scroll ? scroll->content : km::Handle<km::RectTransform>();

    km::RectTransform* viewRect = scroll ? scroll->GetViewRect() : nullptr;
    const glm::vec2 view = viewRect ? viewRect->GetSize() : glm::vec2(0.0f);
    const bool horizontal = IsHorizontal();
    const float extent = horizontal ? view.x : view.y;
    const float size = horizontal ? cellWidth : cellHeight;
    // Rounded up so that a partly visible line counts: 110 / 25 = 4.4 gives 5. Counting before the
    // adaptation still leaves enough lines, because AdaptColumns changes only the size across the
    // list and AdaptScale only enlarges cells.
    visibleCellsRowCount = size > 0.0f ? static_cast<int>(std::ceil(extent / size)) : 0;

    if (adapationType == AdapationType::Scale) AdaptScale();
    if (adapationType == AdapationType::ModifyColumns) AdaptColumns(view);
    NUMBER_OF_COLUMNS = std::max(NUMBER_OF_COLUMNS, 1);
    // The extra line covers the moment when the first line is partly scrolled out and another
    // shows at the far edge: 3 columns and 5 lines need 3 * 6 = 18 cells.
    visibleCellsTotalCount = NUMBER_OF_COLUMNS * (visibleCellsRowCount + 1);

    ScrollableCell* prefab = cellPrefab.Get();
    km::RectTransform* parent = content.Get();
    if (prefab && parent) {
        const km::Transform& from = prefab->GetTransform();
        for (int i = 0; i < visibleCellsTotalCount; ++i) {
            km::GameObject* obj = km::Instantiate(*prefab->GetGameObject(), &parent->GetTransform());
            if (!obj) continue;
            obj->SetLayer(GetGameObject()->GetLayer());
            // The local transform is set from the prefab after parenting, with the scale
            // multiplied so that the drawn cell grows along with cellWidth and cellHeight.
            obj->GetTransform().SetLocalScale(from.GetLocalScale() * adaptationScale);
            obj->GetTransform().SetLocalPosition(from.GetLocalPosition());
            obj->GetTransform().SetLocalRotation(from.GetLocalRotation());
            obj->SetActive(false);
            // A clone without a ScrollableCell stays inactive and never enters the pool, so the
            // pool can be smaller than visibleCellsTotalCount.
            if (ScrollableCell* cell = obj->GetComponent<ScrollableCell>())
                localCellsPool.push_back(cell->GetHandleAs<ScrollableCell>());
        }
    }
    if (parent) parent->GetGameObject()->SetActive(false);
}

void ScrollableAreaController::AdaptScale() {
    const km::CanvasScaler* scaler = canvasScaler.Get();
    if (!scaler || scaler->referenceResolution.x <= 0.0f || scaler->referenceResolution.y <= 0.0f) return;
    const double sx = static_cast<double>(km::Screen::Width()) / scaler->referenceResolution.x;
    const double sy = static_cast<double>(km::Screen::Height()) / scaler->referenceResolution.y;
    // Only a screen wider in proportion than the reference is adapted. For a reference of 1280 x
    // 720 and a screen of 2400 x 1080, sx = 1.875 and sy = 1.5, so the scale is 1.25 and a width
    // of 30 becomes 37.5.
    if (sx <= sy || sy <= 0.0) return;
    adaptationScale = static_cast<float>(sx / sy);
    cellWidth *= adaptationScale;
    cellHeight *= adaptationScale;
}

void ScrollableAreaController::AdaptColumns(const glm::vec2& view) {
    // A viewport narrower than one cell still gets one column (no division by zero).
    auto fit = [](float extent, float size) {
        const int n = size > 0.0f ? static_cast<int>(std::floor(extent / size)) : 1;
        return std::max(n, 1);
    };
    if (!IsHorizontal()) {
        NUMBER_OF_COLUMNS = fit(view.x, cellWidth);
        const float w = view.x / static_cast<float>(NUMBER_OF_COLUMNS);
        // cellWidth - 2 * cellOffset.x is the part inside the margins; it keeps its size and is
        // centred in the wider column. A view of 330 with width 100 and offset 10 gives 3 columns
        // of 110 and an offset of (110 - 80) / 2 = 15. The old cellWidth is needed here, so it is
        // replaced afterwards.
        cellOffset.x = (w - (cellWidth - 2.0f * cellOffset.x)) * 0.5f;
        cellWidth = w;
    } else if (Reverse) {
        NUMBER_OF_COLUMNS = fit(view.y, cellHeight);
        const float h = view.y / static_cast<float>(NUMBER_OF_COLUMNS);
        cellOffset.y = (h - (cellHeight - 2.0f * cellOffset.y)) * 0.5f;
        cellHeight = h;
    } else {
        // The configured column count is kept in p, because k compares it with the fitted count n
        // before NUMBER_OF_COLUMNS is overwritten.
        const int p = std::max(NUMBER_OF_COLUMNS, 1);
        const int n = fit(view.y, cellHeight);
        const km::CanvasScaler* scaler = canvasScaler.Get();
        const float refHeight = scaler ? scaler->referenceResolution.y : 0.0f;
        // The view height is compared with the reference height scaled by n / p. With p = 2, n =
        // 3, a reference of 400 and a view of 600, k = 600 / (400 * 3 / 2) = 1. Without a usable
        // reference height k is also 1.
        const float k =
            refHeight > 0.0f ? view.y / (refHeight * static_cast<float>(n) / static_cast<float>(p)) : 1.0f;
        const float h = view.y / static_cast<float>(n);
        cellOffset.y = k * (h - (cellHeight - 2.0f * cellOffset.y)) * 0.5f;
        cellHeight = k * h;
        NUMBER_OF_COLUMNS = n;
    }
}

glm::vec3 ScrollableAreaController::CellPosition(int index) const {
    const int columns = std::max(NUMBER_OF_COLUMNS, 1);
    const float line = static_cast<float>(index / columns);
    const float column = static_cast<float>(index % columns);
    glm::vec3 offset(0.0f);
    if (IsHorizontal())
        offset = {line * cellWidth, -column * cellHeight, 0.0f};
    else if (Reverse)
        offset = {column * cellWidth, line * cellHeight, 0.0f};
    else
        offset = {column * cellWidth, -line * cellHeight, 0.0f};
    return firstCellPostion + offset;
}

void ScrollableAreaController::Configure(ScrollableCell& cell, int index, bool reorder) {
    km::Transform& t = cell.GetTransform();
    t.SetLocalPosition(CellPosition(index));
    cell.GetGameObject()->SetActive(true);
    std::any data;
    const int count = allCellsData ? static_cast<int>(allCellsData->size()) : 0;
    // Indices outside the data do occur: the last line may be partly filled, and a list shorter
    // than the viewport starts on a negative line. Such a cell gets an empty item.
    if (index >= 0 && index < count) {
        // Mirrors the draw order for a cell that changes ends: with 18 cells, sibling 17 becomes 0
        // going forward and 0 becomes 17 going back.
        if (reorder) t.SetSiblingIndex(visibleCellsTotalCount - 1 - t.GetSiblingIndex());
        data = (*allCellsData)[static_cast<size_t>(index)];
    }
    cell.Init(this, std::move(data), index, 0.0f, 0.0f, nullptr);
    cell.ConfigureCellData();
}

void ScrollableAreaController::InitializeWithData(std::vector<std::any> cellDataList) {
    km::RectTransform* c = content.Get();
    const bool horizontal = IsHorizontal();
    // The resting position is read only while no cell is in use. On a later call the content may
    // be scrolled, and reading it again would shift the zero point of UpdateCells.
    if (cellsInUse.empty()) {
        if (c)
            initpostion =
                horizontal ? c->GetTransform().GetLocalPosition().x : c->GetTransform().GetLocalPosition().y;
    } else {
        localCellsPool.splice(localCellsPool.end(), cellsInUse);
    }
    previousInitialIndex = initialIndex = 0;
    if (c) c->GetGameObject()->SetActive(true);
    allCellsData = std::move(cellDataList);
    if (c) {
        // Rows() reads allCellsData, so the size can be computed only after the new list is
        // stored. 10 items in 3 columns at height 25 give 4 * 25 = 100.
        glm::vec2 size = c->GetSize();
        if (horizontal)
            size.x = cellWidth * static_cast<float>(Rows());
        else
            size.y = cellHeight * static_cast<float>(Rows());
        c->SetSize(size);
    }
    firstCellPostion = glm::vec3(cellOffset * adaptationScale, 0.0f);

    const int count = static_cast<int>(allCellsData->size());
    for (int s = 0; s < visibleCellsTotalCount; ++s) {
        if (localCellsPool.empty()) continue;
        cellsInUse.splice(cellsInUse.end(), localCellsPool, localCellsPool.begin());
        ScrollableCell* cell = cellsInUse.back().Get();
        if (!cell) continue;
        const int index = s + initialIndex * NUMBER_OF_COLUMNS;
        km::Transform& t = cell->GetTransform();
        t.SetLocalPosition(CellPosition(index));
        cell->GetGameObject()->SetActive(true);
        std::any data;
        if (index < count) {
            // Slot 0 gets the highest sibling index and so is drawn last, above the following
            // cells.
            t.SetSiblingIndex(visibleCellsTotalCount - 1 - s);
            data = (*allCellsData)[static_cast<size_t>(index)];
        }
        cell->Init(this, std::move(data), index, 0.0f, 0.0f, nullptr);
        cell->ConfigureCellData();
    }
    // Cells of an earlier layout that got no slot (a further pool) would still show old data.
    for (const auto& h : localCellsPool)
        if (ScrollableCell* cell = h.Get()) cell->GetGameObject()->SetActive(false);
    // The cells take sibling indices 0 to visibleCellsTotalCount - 1, so this index puts the
    // marker after them.
    if (km::GameObject* marker = curPlayer.Get())
        marker->GetTransform().SetSiblingIndex(visibleCellsTotalCount);
}

void ScrollableAreaController::Update() {
    UpdateCells();
}

void ScrollableAreaController::UpdateCells() {
    km::RectTransform* c = content.Get();
    if (!allCellsData || !c) return;
    previousInitialIndex = initialIndex;
    const glm::vec3 local = c->GetTransform().GetLocalPosition();
    int r = 0;
    if (IsHorizontal()) {
        r = -static_cast<int>(std::trunc((local.x - initpostion) / cellWidth));
    } else {
        const float v = (local.y - initpostion) / cellHeight;
        // A downward list advances as y rises, a Reverse list as y falls. Before the start, floor
        // already yields -1 where trunc yields 0; the clamp below evens this out.
        r = Reverse ? -static_cast<int>(std::trunc(v)) : static_cast<int>(std::floor(v));
    }
    const int limit = Rows() - visibleCellsRowCount;
    const int m = std::max(r, 0);
    if (r < 0 || m >= limit) r = m < limit ? m : limit - 1;
    initialIndex = r;
    if (initialIndex == previousInitialIndex) return;

    const int columns = std::max(NUMBER_OF_COLUMNS, 1);
    const bool forward = initialIndex > previousInitialIndex;
    const int d = forward ? 1 : -1;
    const int steps = std::abs(initialIndex - previousInitialIndex);
    // Lines are passed one at a time even after a long jump, which keeps cellsInUse running from
    // the first line to the last.
    for (int k = 1; k <= steps; ++k) {
        const int line = previousInitialIndex + k * d;
        for (int column = 0; column < columns; ++column) {
            // Past this check at least one list has a cell, and a cell in use is returned first,
            // so the splice from the pool below has a node to take.
            if (cellsInUse.empty() && localCellsPool.empty()) return;
            km::Handle<ScrollableCell> gone;
            km::Handle<ScrollableCell> taken;
            int index = 0;
            if (forward) {
                if (!cellsInUse.empty()) {
                    gone = cellsInUse.front();
                    // Returned to the back and taken from the front: with an empty pool the same
                    // cell comes straight back, otherwise one that has waited longer is used.
                    localCellsPool.splice(localCellsPool.end(), cellsInUse, cellsInUse.begin());
                }
                cellsInUse.splice(cellsInUse.end(), localCellsPool, localCellsPool.begin());
                taken = cellsInUse.back();
                index = visibleCellsTotalCount + columns * (line - 1) + column;
            } else {
                if (!cellsInUse.empty()) {
                    gone = cellsInUse.back();
                    // Going back, the cell is put at the front of the pool and taken from there
                    // again, so the one returned is the one re-used.
                    localCellsPool.splice(localCellsPool.begin(), cellsInUse, std::prev(cellsInUse.end()));
                }
                cellsInUse.splice(cellsInUse.begin(), localCellsPool, localCellsPool.begin());
                taken = cellsInUse.front();
                index = columns * line + column;
            }
            // With a further pool the cell given back is not the one taken: hide it.
            if (!(gone == taken))
                if (ScrollableCell* old = gone.Get()) old->GetGameObject()->SetActive(false);
            if (ScrollableCell* cell = taken.Get()) Configure(*cell, index, true);
        }
    }
}

void ScrollableAreaController::moveNext(bool right) {
    if (right) {
        const int limit = Rows() - visibleCellsRowCount;
        ++initialIndex;
        if (initialIndex >= limit) initialIndex = limit - 1;
    } else {
        initialIndex = std::max(initialIndex - 1, 0);
    }
}

glm::vec2 ScrollableAreaController::GetContentSize() const {
    const km::RectTransform* c = content.Get();
    return c ? c->GetSize() : glm::vec2(0.0f);
}

// Without content the setters here do nothing and the getters return zero.
void ScrollableAreaController::SetContentSize(const glm::vec2& size) {
    if (km::RectTransform* c = content.Get()) c->SetSize(size);
}

// Anchored positions have two components: z is dropped here and comes back as 0 from the getter.
void ScrollableAreaController::setContentAnchoredPosition(const glm::vec3& postion) {
    if (km::RectTransform* c = content.Get()) c->SetAnchoredPosition({postion.x, postion.y});
}

glm::vec3 ScrollableAreaController::getContentAnchoredPosition() const {
    const km::RectTransform* c = content.Get();
    return c ? glm::vec3(c->GetAnchoredPosition(), 0.0f) : glm::vec3(0.0f);
}

// UpdateCells reads this same local position, so the cells follow a move made here on the next
// Update.
void ScrollableAreaController::setContentLocalPostion(const glm::vec3& postion) {
    if (km::RectTransform* c = content.Get()) c->GetTransform().SetLocalPosition(postion);
}

glm::vec3 ScrollableAreaController::getContentLocalPostion() const {
    const km::RectTransform* c = content.Get();
    return c ? c->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
}

// rect, content and canvasScaler are not listed, because Init binds them from the scroll rect and
// canvasRec.
KM_COMPONENT(ScrollableAreaController, "ScrollableAreaController",
             km::Field("cellPrefab", &ScrollableAreaController::cellPrefab),
             km::Field("NUMBER_OF_COLUMNS", &ScrollableAreaController::NUMBER_OF_COLUMNS),
             km::Field("Reverse", &ScrollableAreaController::Reverse),
             km::Field("canvasRec", &ScrollableAreaController::canvasRec),
             km::Field("cellWidth", &ScrollableAreaController::cellWidth),
             km::Field("cellHeight", &ScrollableAreaController::cellHeight),
             km::Field("cellOffset", &ScrollableAreaController::cellOffset),
             km::Field("adapationType", &ScrollableAreaController::adapationType),
             km::Field("curPlayer", &ScrollableAreaController::curPlayer));
