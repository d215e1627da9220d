#pragma once
// RecyclingList: a single-line list of many items over a ScrollRect that owns only the item
// objects that can be seen at once (plus spares) and re-uses them as the content scrolls.
//
// Layout along the list's axis (`horizontal`: left to right; else top to bottom), in content
// units: item i spans [SeatOfIndex(i), ... + itemSize), where SeatOfIndex(i) = paddingStart +
// i * (itemSize + spacing) + gapSize * floor(i / gapEvery) (with gapEvery > 0: an extra gap
// before every gapEvery-th item; none when gapEvery <= 0). Its centre is placed there, centred
// across the line. The content is sized to the end of the last item + paddingEnd (anchored at
// the start edge, stretched across).
//
// The seat is the content's offset along the axis: 0 shows the start, GetMaxSeat() (content
// length - viewport length, at least 0) the end. Items visible at a seat are those overlapping
// [seat, seat + viewport length). After each change of seat (the scroll rect's late hook, a jump,
// a move step) the list gives every newly visible index an item: it takes a spare (made by
// `maker` when none is left; the list parents it under the content), places it, activates it and
// calls `onUpdateItem(item, index)`. Items of indices no longer visible become spares
// (inactive). Items that stay visible are not updated again; `RefreshItems()` updates all.
//
// `Build()` needs the maker, the scroll rect (the set one, else the one on this object) and its
// content; it makes as many items as the viewport can show (+1) and lays them out from seat 0.
// Moves: `JumpToSeat` (clamped, at once; it also ends a move still running, so a move left over
// cannot carry the list back later); `MoveToSeat(target, speed)` moves the seat by `speed` (or
// `moveStep` when speed <= 0) per frame in the per-frame hook until it gets there, with user
// scrolling off meanwhile (the scroll rect is disabled); a target within 0.1 of the seat is
// ignored.
//
// Per-item hooks, in this order: `onFindParts(item)` then `onBindEvents(item)` once, when the
// item object is made (before it is first shown); `onUpdateItem(item, index)` (show data) each
// time it is given an index; `onItemFrame(item)` from `UpdateItems()`, which the owner calls
// once a frame, for every item made so far (shown or spare) in the order they were made.
//
// `InsertAt(index)` adds one item: the index is clamped to [0, count] (a huge index appends at
// the end); items at and after it are shown again. It returns the index used.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {

class ScrollRect;
class RectTransform;

class RecyclingList : public Component {
public:
    Handle<ScrollRect> scrollRect;
    bool horizontal = true;
    float itemSize = 100.0f;
    float spacing = 0.0f;
    float paddingStart = 0.0f;
    float paddingEnd = 0.0f;
    float moveStep = 20.0f;
    int gapEvery = 0;
    float gapSize = 0.0f;
    std::function<GameObject*()> maker;
    std::function<void(GameObject& item)> onFindParts;
    std::function<void(GameObject& item)> onBindEvents;
    std::function<void(GameObject& item, int index)> onUpdateItem;
    std::function<void(GameObject& item)> onItemFrame;

    bool Build();
    bool IsBuilt() const { return built_; }
    void SetItemCount(int count);
    int GetItemCount() const { return count_; }
    int InsertAt(int index);

    float GetSeat() const;
    float GetMaxSeat() const;
    float GetViewLength() const;
    // The seat that puts the start of item `index` at the start of the viewport (not clamped).
    float SeatOfIndex(int index) const;
    void JumpToSeat(float seat);
    void MoveToSeat(float target, float speed = 0.0f);
    bool IsMoving() const { return moving_; }

    // First and last visible index (-1, -1 when none).
    int GetFirstVisible() const { return first_; }
    int GetLastVisible() const { return last_; }
    // The item showing `index`, null when it is not visible.
    GameObject* GetItemFor(int index) const;
    // Item objects made so far (shown or spare).
    int GetPoolSize() const { return static_cast<int>(pool_.size()); }
    void RefreshItems();
    // Runs onItemFrame for every item made so far.
    void UpdateItems();

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Slot {
        Handle<GameObject> item;
        int index = -1;
    };
    ScrollRect* GetScroll() const;
    RectTransform* GetContent() const;
    void SizeContent();
    void Recycle(bool force);
    bool MakeItem();
    void Place(Slot& s);
    float ContentLength() const;
    void SetSeat(float seat);
    void EndMove();

    std::vector<Slot> pool_;
    std::vector<Handle<GameObject>> frameItems_;
    int count_ = 0;
    int first_ = -1;
    int last_ = -1;
    bool built_ = false;
    bool moving_ = false;
    float target_ = 0.0f;
    float speed_ = 0.0f;
    bool scrollWasEnabled_ = true;
};

}  // namespace km
