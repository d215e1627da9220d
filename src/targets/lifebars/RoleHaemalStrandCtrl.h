#pragma once
// RoleHaemalStrandCtrl: the pip life bar over a target. So far an empty component, so a template
// can carry it and a target can hold it; its operations do nothing yet.

#include <cstdint>

#include "engine/scene/Component.h"

class RoleHaemalStrandCtrl : public km::Component {
public:
    // Sets the bar up for a target of `life` hit points.
    void Init(int32_t life) {}
    // The target was hit and has `life` left.
    void OnBeingHit(int32_t life) {}
};
