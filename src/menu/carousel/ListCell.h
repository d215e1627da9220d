#pragma once
// ListCell<T>: the base of a cell of a ScrollViewHelper<T> list. The helper calls the hooks in
// this order: InitComponents (find parts) and InitEvents (bind events) once, when the cell object
// is made; UpdateView (show data) each time the cell is given an entry, with the entry's value
// and its index in the list (globalSeat); OnUpdate every frame. The base's UpdateView stores
// both. Main thread only.

#include "engine/scene/Component.h"

template <class T>
class ListCell : public km::Component {
public:
    T itemData{};
    int globalSeat = -1;

    virtual void InitComponents() {}
    virtual void InitEvents() {}
    virtual void UpdateView(T data, int seat) {
        itemData = data;
        globalSeat = seat;
    }
    virtual void OnUpdate() {}
};
