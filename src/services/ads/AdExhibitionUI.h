#pragma once
// AdExhibitionUI: the backdrop behind the banner ad ("Unpack/AdExhibitionUI"). OnShowBanner
// shows the backdrop `bg` at the banner's height (its rectangle's height, in reference pixels).

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

class AdExhibitionUI : public km::Component {
public:
    km::Handle<km::RectTransform> bg;

    void OnShowBanner(float height);
};
