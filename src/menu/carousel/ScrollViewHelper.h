#pragma once
// ScrollViewHelper<T>: a list of T values shown through the RecyclingList on the content
// object. Each cell object comes from `cellFactory` and carries a ListCell<T>; the helper wires
// the list's item hooks to the cell's (ListCell.h). OnUpdate, called once a frame by the list's
// maker, runs every cell's OnUpdate, then `onUpdate`.
//
// Append(value, index) inserts at the index clamped to the end, so a huge index appends. Values
// are indexed like the list's items. Main thread only; the helper does not own the list.

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "menu/carousel/ListCell.h"

template <class T>
class ScrollViewHelper {
public:
    std::function<void()> onUpdate;

    // Null list: every operation does nothing.
    ScrollViewHelper(km::RecyclingList* list, std::function<km::GameObject*()> cellFactory) {
        if (!list) return;
        list_ = list->template GetHandleAs<km::RecyclingList>();
        list->maker = std::move(cellFactory);
        list->onFindParts = [](km::GameObject& o) {
            if (auto* c = o.GetComponent<ListCell<T>>()) c->InitComponents();
        };
        list->onBindEvents = [](km::GameObject& o) {
            if (auto* c = o.GetComponent<ListCell<T>>()) c->InitEvents();
        };
        list->onUpdateItem = [this](km::GameObject& o, int index) {
            auto* c = o.GetComponent<ListCell<T>>();
            if (c && index >= 0 && index < static_cast<int>(data_.size())) c->UpdateView(data_[index], index);
        };
        list->onItemFrame = [](km::GameObject& o) {
            if (auto* c = o.GetComponent<ListCell<T>>()) c->OnUpdate();
        };
    }

    void Append(T value, int index = INT_MAX) {
        km::RecyclingList* list = list_.Get();
        if (!list) return;
        int at = std::clamp(index, 0, static_cast<int>(data_.size()));
        data_.insert(data_.begin() + at, value);
        list->InsertAt(at);
    }
    const std::vector<T>& Data() const { return data_; }

    // Makes the cell pool and shows the first cells.
    bool Start() {
        km::RecyclingList* list = list_.Get();
        return list && list->Build();
    }

    void OnUpdate() {
        if (km::RecyclingList* list = list_.Get()) list->UpdateItems();
        if (onUpdate) onUpdate();
    }

    float GetNowSet() const {
        km::RecyclingList* list = list_.Get();
        return list ? list->GetSeat() : 0.0f;
    }
    km::RectTransform* GetContent() const {
        km::ScrollRect* s = GetScrollRect();
        return s ? s->content.Get() : nullptr;
    }
    km::ScrollRect* GetScrollRect() const {
        km::RecyclingList* list = list_.Get();
        if (!list) return nullptr;
        if (km::ScrollRect* s = list->scrollRect.Get()) return s;
        return list->GetGameObject()->template GetComponent<km::ScrollRect>();
    }
    // Jump (at once, clamped; ends a running move) and animated move (speed <= 0: the list's
    // own step).
    void JumpTo(float seat) {
        if (km::RecyclingList* list = list_.Get()) list->JumpToSeat(seat);
    }
    void MoveTo(float seat, float speed) {
        if (km::RecyclingList* list = list_.Get()) list->MoveToSeat(seat, speed);
    }
    km::RecyclingList* List() const { return list_.Get(); }

private:
    km::Handle<km::RecyclingList> list_;
    std::vector<T> data_;
};
