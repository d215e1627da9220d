#pragma once
// FingerGuide: puts a pointing finger on the object that carries it. When the object is created
// the finger template "UnPack/FingerGuide" is made under it (its local values kept) and moved to
// the world position of the object's origin. A missing template logs one line and adds nothing.

#include "engine/scene/Component.h"

class FingerGuide : public km::Component {
public:
    void Awake() override;
};
