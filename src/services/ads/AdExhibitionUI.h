#pragma once
// AdExhibitionUI: the backdrop behind the banner ad ("Unpack/AdExhibitionUI"). OnShowBanner
// activates the backdrop image `AdBgImg` and sets its rectangle to the banner's height (width
// difference 0, in reference pixels).

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

class AdExhibitionUI : public km::Component {
public:
    km::Handle<km::Image> AdBgImg;

    void OnShowBanner(float height);
};
