/*
 * Shows a long line of items with a small pool of objects, keeping the slots in step with the
 * content's anchored position. Build has to succeed first; until then a new count or an insert is
 * only remembered. Jumps and moves go through SetSeat, while user scrolling is noticed in
 * LateUpdate, and both end in Recycle, which compares the visible range with the last one and
 * hands out slots. Items are held by handles and looked up again around hooks, since a hook may
 * destroy them.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace km {

ScrollRect* RecyclingList::GetScroll() const {
    if (ScrollRect* s = scrollRect.Get()) return s;
    return GetGameObject()->GetComponent<ScrollRect>();
}

RectTransform* RecyclingList::GetContent() const {
    ScrollRect* s = GetScroll();
    return s ? s->content.Get() : nullptr;
}

float RecyclingList::GetViewLength() const {
    ScrollRect* s = GetScroll();
    RectTransform* v = s ? s->GetViewRect() : nullptr;
    if (!v) return 0.0f;
    return v->GetSize()[horizontal ? 0 : 1];
}

// The content moves left (negative x) or up (positive y) as the seat grows, hence the two signs: x
// = -250 is seat 250. Elastic scrolling past the start gives a negative seat.
float RecyclingList::GetSeat() const {
    RectTransform* c = GetContent();
    if (!c) return 0.0f;
    glm::vec2 p = c->GetAnchoredPosition();
    return horizontal ? -p.x : p.y;
}

// No spacing follows the last item: 3 items of 100 with spacing 10 and padding 5 at both ends give
// 225 + 100 + 5 = 330.
float RecyclingList::ContentLength() const {
    if (count_ <= 0) return paddingStart + paddingEnd;
    return SeatOfIndex(count_ - 1) + itemSize + paddingEnd;
}

float RecyclingList::GetMaxSeat() const {
    return std::max(0.0f, ContentLength() - GetViewLength());
}

// The integer division counts the gaps passed so far. With padding 10, items of 100, spacing 5 and
// a gap of 20 every 3 items, index 4 is at 10 + 420 + 20 = 450.
float RecyclingList::SeatOfIndex(int index) const {
    float seat = paddingStart + static_cast<float>(index) * (itemSize + spacing);
    if (gapEvery > 0 && index > 0) seat += gapSize * static_cast<float>(index / gapEvery);
    return seat;
}

// Anchors and pivot go to the start edge, so that anchored position 0 means seat 0. The position
// along the axis is read first and put back, so resizing keeps the seat; the cross axis is reset
// to 0.
void RecyclingList::SizeContent() {
    RectTransform* c = GetContent();
    if (!c) return;
    float length = ContentLength();
    glm::vec2 seatPos = c->GetAnchoredPosition();
    if (horizontal) {
        c->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        c->SetPivot({0.0f, 0.5f});
        c->SetSizeDelta({length, 0.0f});
    } else {
        c->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        c->SetPivot({0.5f, 1.0f});
        c->SetSizeDelta({0.0f, length});
    }
    c->SetAnchoredPosition(horizontal ? glm::vec2(seatPos.x, 0.0f) : glm::vec2(0.0f, seatPos.y));
}

bool RecyclingList::MakeItem() {
    RectTransform* c = GetContent();
    GameObject* item = maker ? maker() : nullptr;
    if (!item || !c) {
        Log::Error("recycling list: the item maker made no item");
        return false;
    }
    if (!item->GetComponent<RectTransform>()) item->AddComponent<RectTransform>();
    item->GetTransform().SetParent(&c->GetTransform(), false);
    item->SetActive(false);
    // The slot joins the pool before the hooks run, and the handle is asked again before each one
    // because the previous hook may have destroyed the item. In that case the result is false and
    // the dead slot is passed over later.
    Handle<GameObject> h = item->GetHandle();
    pool_.push_back({h, -1});
    if (onFindParts && h.Get()) onFindParts(*h.Get());
    if (onBindEvents && h.Get()) onBindEvents(*h.Get());
    return h.Get() != nullptr;
}

bool RecyclingList::Build() {
    if (!maker) {
        Log::Error("recycling list: no item maker");
        return false;
    }
    if (!GetContent()) {
        Log::Error("recycling list: no scroll rect with a content");
        return false;
    }
    const float stride = itemSize + spacing;
    // A view of 450 with a stride of 100 gives 5 + 1 = 6 items; the extra one covers a view that
    // cuts an item at both ends. A stride of 0 or less would break the division, so one item is
    // made.
    int n = stride > 0.0f ? static_cast<int>(std::ceil(GetViewLength() / stride)) + 1 : 1;
    for (int i = 0; i < n; ++i)
        if (!MakeItem()) return false;
    // Set before the first layout, because Recycle does nothing while it is false.
    built_ = true;
    SizeContent();
    JumpToSeat(0.0f);
    return true;
}

void RecyclingList::SetItemCount(int count) {
    count_ = std::max(0, count);
    if (!built_) return;
    SizeContent();
    Recycle(true);
}

void RecyclingList::Place(Slot& s) {
    GameObject* item = s.item.Get();
    RectTransform* rt = item ? item->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // Measured from the content's start edge to the middle of the item. Index 2 with items of 100
    // and spacing 10 gives 220 + 50 = 270, used as y = -270 in a vertical list because y grows
    // upwards.
    float centre = SeatOfIndex(s.index) + itemSize * 0.5f;
    if (horizontal) {
        rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt->SetAnchoredPosition({centre, 0.0f});
    } else {
        rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt->SetAnchoredPosition({0.0f, -centre});
    }
}

void RecyclingList::Recycle(bool force) {
    if (!built_) return;
    float seat = GetSeat();
    float view = GetViewLength();
    float stride = itemSize + spacing;
    int first = -1, last = -1;
    if (count_ > 0 && stride > 0.0f && view > 0.0f) {
        // The first item ending after the seat and the last starting before the view's end
        // (SeatOfIndex grows with the index).
        int lo = 0, hi = count_;
        // With items of 100, no spacing or padding, seat 150 and a view of 300, the first search
        // gives 1 (it ends at 200) and the second gives 4 (it starts at 400, before 450).
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (SeatOfIndex(mid) + itemSize > seat)
                hi = mid;
            else
                lo = mid + 1;
        }
        first = lo;
        lo = 0;
        hi = count_;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (SeatOfIndex(mid) < seat + view)
                lo = mid + 1;
            else
                hi = mid;
        }
        last = lo - 1;
        // A view that shows only padding or a gap gives first > last: with 500 of start padding,
        // seat 0 and a view of 300, first is 0 and last is -1.
        if (first > last || first >= count_) first = last = -1;
    }
    if (!force && first == first_ && last == last_) return;
    // Stored before any hook runs, so a hook that moves the seat within the same range does not
    // start the work over.
    first_ = first;
    last_ = last;
    // Free the items that left the visible range (or whose object is gone).
    for (Slot& s : pool_) {
        if (s.index < 0) continue;
        if (!s.item.Get()) {
            s.index = -1;
            continue;
        }
        if (s.index < first || s.index > last) {
            s.index = -1;
            s.item.Get()->SetActive(false);
        }
    }
    if (first < 0) return;
    std::vector<Handle<GameObject>> updated;
    for (int i = first; i <= last; ++i) {
        // An item already showing this index is left alone, without a new onUpdateItem.
        if (GetItemFor(i)) continue;
        Slot* free = nullptr;
        for (Slot& s : pool_)
            if (s.index < 0 && s.item.Get()) {
                free = &s;
                break;
            }
        if (!free) {
            if (!MakeItem()) return;
            // Taken after MakeItem, since growing the pool may move its slots and leave older
            // pointers dangling.
            free = &pool_.back();
        }
        free->index = i;
        Place(*free);
        free->item.Get()->SetActive(true);
        // Taken while the list surely exists; after the hook this handle is the only way to tell
        // whether it still does.
        Handle<GameObject> self = GetGameObject()->GetHandle();
        Handle<GameObject> item = free->item;
        if (onUpdateItem) onUpdateItem(*item.Get(), i);
        if (!self.Get()) return;  // the callback destroyed the list
    }
}

GameObject* RecyclingList::GetItemFor(int index) const {
    // The index >= 0 test keeps a lookup of -1 from matching a spare slot.
    for (const Slot& s : pool_)
        if (s.index == index && index >= 0) return s.item.Get();
    return nullptr;
}

void RecyclingList::RefreshItems() {
    Handle<GameObject> self = GetGameObject()->GetHandle();
    // Works on a copy, since a hook may change the pool, and sorts it because pool order is
    // unrelated to index order after scrolling.
    std::vector<Slot> shown;
    for (const Slot& s : pool_)
        if (s.index >= 0 && s.item.Get()) shown.push_back(s);
    std::sort(shown.begin(), shown.end(), [](const Slot& a, const Slot& b) { return a.index < b.index; });
    for (const Slot& s : shown) {
        GameObject* item = s.item.Get();
        if (item && onUpdateItem) onUpdateItem(*item, s.index);
        if (!self.Get()) return;
    }
}

void RecyclingList::JumpToSeat(float seat) {
    EndMove();
    SetSeat(seat);
}

// Gives the scroll rect back the state it had before the move, so one that was already disabled
// stays disabled.
void RecyclingList::EndMove() {
    if (!moving_) return;
    moving_ = false;
    if (ScrollRect* s = GetScroll()) s->SetEnabled(scrollWasEnabled_);
}

int RecyclingList::InsertAt(int index) {
    index = std::clamp(index, 0, count_);
    count_ += 1;
    if (!built_) return index;
    SizeContent();
    // Items from the index on now stand for other data. With 2 to 5 shown and an insert at 3,
    // slots 3, 4 and 5 are freed and 2 stays. The range is still 2 to 5, so Recycle must be forced
    // to fill them again.
    for (Slot& s : pool_)
        if (s.index >= index) {
            s.index = -1;
            if (GameObject* o = s.item.Get()) o->SetActive(false);
        }
    Recycle(true);
    return index;
}

void RecyclingList::UpdateItems() {
    if (!onItemFrame) return;
    // A copy, since a hook may make or destroy items; kept between frames so that the call does
    // not allocate once the pool has its size.
    frameItems_.clear();
    for (const Slot& s : pool_)
        frameItems_.push_back(s.item);
    for (size_t i = 0; i < frameItems_.size(); ++i)
        if (GameObject* o = frameItems_[i].Get()) onItemFrame(*o);
}

void RecyclingList::SetSeat(float seat) {
    RectTransform* c = GetContent();
    if (!c) return;
    seat = std::clamp(seat, 0.0f, GetMaxSeat());
    glm::vec2 p = c->GetAnchoredPosition();
    if (horizontal) {
        p.x = -seat;
    } else {
        p.y = seat;
    }
    c->SetAnchoredPosition(p);
    if (ScrollRect* s = GetScroll()) s->StopMovement();
    // Fills the new range at once instead of waiting for LateUpdate.
    Recycle(false);
}

void RecyclingList::MoveToSeat(float target, float speed) {
    target = std::clamp(target, 0.0f, GetMaxSeat());
    if (std::fabs(target - GetSeat()) < 0.1f) return;
    target_ = target;
    speed_ = speed;
    // A new target during a move must not read the enabled state again: the list itself has turned
    // the scroll rect off by then.
    if (!moving_) {
        ScrollRect* s = GetScroll();
        scrollWasEnabled_ = s ? s->IsEnabled() : true;
        if (s) s->SetEnabled(false);
    }
    moving_ = true;
}

void RecyclingList::Update() {
    if (!moving_) return;
    // The step is per call and not scaled by frame time: from 0 to 50 with step 20 the seat goes
    // 20, 40, 50 and the move ends.
    float step = speed_ > 0.0f ? speed_ : moveStep;
    float seat = math::MoveTowards(GetSeat(), target_, step);
    SetSeat(seat);
    if (std::fabs(GetSeat() - target_) <= 1e-4f) EndMove();
}

void RecyclingList::LateUpdate() {
    Recycle(false);
}

// Drops only the handles; the item objects are not destroyed here.
void RecyclingList::OnDestroy() {
    pool_.clear();
}

}  // namespace km
