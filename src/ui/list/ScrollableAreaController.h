#pragma once
// ScrollableAreaController: a recycling list over the scroll rect on its object. It owns only
// NUMBER_OF_COLUMNS x (lines that fit into the viewport + 1) cell objects, cloned from
// `cellPrefab` under the scroll rect's content, and re-uses them while the content scrolls: a
// line of cells that leaves one edge is moved to the other edge and given the data items of its
// new indices. The list knows nothing about what it shows: each cell (a ScrollableCell) gets
// an opaque data item (empty for none) and its index.
//
// Direction: the scroll rect's `horizontal` flag (set: lines run left to right; clear: lines
// run downwards, or upwards with `Reverse`). Cell i sits on line i / NUMBER_OF_COLUMNS, column
// i % NUMBER_OF_COLUMNS, at firstCellPostion + (line x cellWidth, -column x cellHeight) in a
// horizontal list, (column x cellWidth, -line x cellHeight) in a vertical one and
// (column x cellWidth, +line x cellHeight) with Reverse.
//
// Init (once per list object, after `itemworker` is set): binds the scroll rect and its content,
// counts the lines of the viewport, adapts the cell size (AdapationType: ModifyColumns fills the
// viewport's width with as many columns as fit, at least one; Scale enlarges the cells on a
// screen wider than the canvas scaler's reference aspect) and builds the pool; the content stays
// hidden until InitializeWithData. A further Init builds a further pool.
// InitializeWithData(list): shows the content, sizes it to rows x cell size along the list and
// lays the cells out from index 0 (the content itself is not moved). Every frame after that
// the first visible line follows the content's position, clamped to the data, and each line
// passed is recycled in turn, so a jump of several lines gives every cell its new place and
// data. A lower index is drawn above a higher one and `curPlayer` above every cell.
//
// Cells are never destroyed by the list; a cell returned to the pool is hidden until it is
// placed again. The data list is copied in. Main thread only.

#include <any>
#include <functional>
#include <list>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/FieldTraits.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "menu/entry/StageWrapperData.h"

namespace km {
class CanvasScaler;
class RectTransform;
class ScrollRect;
}  // namespace km
class ScrollableCell;

enum class AdapationType { Default = 0, ModifyColumns = 1, Scale = 2 };
KM_ENUM_NAMES(AdapationType, {"Default", AdapationType::Default},
              {"ModifyColumns", AdapationType::ModifyColumns}, {"Scale", AdapationType::Scale});

class ScrollableAreaController : public km::Component {
public:
    using ItemWorker = std::function<void(const StageWrapperData&)>;

    km::Handle<ScrollableCell> cellPrefab;
    int NUMBER_OF_COLUMNS = 1;
    bool Reverse = false;
    km::Handle<km::RectTransform> canvasRec;
    float cellWidth = 30.0f;
    float cellHeight = 25.0f;
    glm::vec2 cellOffset{0.0f};
    AdapationType adapationType = AdapationType::Default;
    km::Handle<km::RectTransform> content;
    int visibleCellsTotalCount = 0;
    int visibleCellsRowCount = 0;
    std::list<km::Handle<ScrollableCell>> localCellsPool;
    std::list<km::Handle<ScrollableCell>> cellsInUse;
    km::Handle<km::ScrollRect> rect;
    std::optional<std::vector<std::any>> allCellsData;
    int previousInitialIndex = 0;
    int initialIndex = 0;
    float initpostion = 0.0f;
    km::Handle<km::CanvasScaler> canvasScaler;
    float adaptationScale = 1.0f;
    km::Handle<km::GameObject> curPlayer;
    ItemWorker itemworker;
    glm::vec3 firstCellPostion{0.0f};

    void Init();
    virtual void InitializeWithData(std::vector<std::any> cellDataList);
    void Update() override;

    glm::vec2 GetContentSize() const;
    void SetContentSize(const glm::vec2& size);
    void setContentAnchoredPosition(const glm::vec3& postion);
    glm::vec3 getContentAnchoredPosition() const;
    void setContentLocalPostion(const glm::vec3& postion);
    glm::vec3 getContentLocalPostion() const;
    // Moves initialIndex one line forward (right) or back, clamped to the data.
    void moveNext(bool right);

    bool IsHorizontal() const;
    // Lines of data: ceiling(data count / NUMBER_OF_COLUMNS), 0 before data is set.
    int Rows() const;
    // Where cell `index` is placed inside the content.
    glm::vec3 CellPosition(int index) const;

protected:
    // The per-frame step: follows the content's position and recycles the lines passed.
    void UpdateCells();

private:
    void AdaptScale();
    void AdaptColumns(const glm::vec2& view);
    void Configure(ScrollableCell& cell, int index, bool reorder);
};
