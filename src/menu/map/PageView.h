#pragma once
// PageView: a horizontally paged ScrollableAreaController (the older level grid; nothing in the
// game opens it). InitializeWithData runs the list's Init and layout, then records each page's
// normalised position (0, cellWidth * i / (content width - cellWidth) for the pages between,
// 1). Every frame, unless a drag is on or the glide has ended, the scroll rect's horizontal
// position eases towards the target page (lerp by startTime * smooting, ending once that
// reaches 1). A drag's end turns the distance dragged into whole pages (at least one page
// once it is beyond `sensitivity` of a page short of one), clamped to the pages.
// Main thread only.

#include <functional>
#include <vector>

#include "ui/list/ScrollableAreaController.h"

class PageView : public ScrollableAreaController {
public:
    float targethorizontal = 0.0f;
    bool isDrag = false;
    std::vector<float> posList;
    int currentPageIndex = 0;
    std::function<void(int)> OnPageChanged;
    bool stopMove = true;
    float smooting = 4.0f;
    float sensitivity = 0.0f;
    float startTime = 0.0f;
    float startDragHorizontal = 0.0f;

    void InitializeWithData(std::vector<std::any> cellDataList) override;
    void Update() override;
    // Glides to page `index` (ignored outside the pages).
    void PageTo(int index);
    // Jumps to page `index` at once (ignored outside the pages).
    void SetPage(int index);
    void OnBeginDrag(const km::PointerEvent& e) override;
    void OnEndDrag(const km::PointerEvent& e) override;

private:
    float Horizontal();
    void SetHorizontal(float value);
};
