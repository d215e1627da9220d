#pragma once
// ListMaker: the base of a list's driver object. A ListComponent (engine/content) makes its
// maker by class name, calls OnStart once with the content it lists into, then, while its
// per-frame updates are on, OnFrame once a frame. What the maker builds over the content (the
// list widget, the item objects) is its own business.

#include "engine/scene/Component.h"

namespace km {

class RectTransform;

class ListMaker : public Component {
public:
    virtual void OnStart(RectTransform& content) = 0;
    virtual void OnFrame() {}
};

}  // namespace km
