#pragma once
// Projector: a projector that would throw its material onto the surfaces inside its view volume
// (headless: state only; nothing is drawn). The volume looks along the object's forward axis:
// a perspective frustum of `fieldOfView` degrees (vertical) or, when `orthographic`, a box of
// half-height `orthographicSize`; `aspectRatio` is width over height; the volume runs from
// `nearClipPlane` to `farClipPlane`. Surfaces on the layers of `ignoreLayers` (a layer mask as
// bits, 0 for none) receive nothing.
//
// In documents: "nearClipPlane", "farClipPlane", "fieldOfView", "aspectRatio", "orthographic",
// "orthographicSize", "ignoreLayers" and "material" (a material's resource path). Main thread
// only.

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace km {

class Projector : public Component {
public:
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 2.0f;
    int ignoreLayers = 0;
    MaterialRef material;
};

}  // namespace km
