#pragma once
// IIIDB_Destroyer: swaps its object for a destroyed version. A pointer press on its collider (with
// OnMouseClick) or any contact (with OnCollision) runs ToDestroy: the first time, when
// DestroyedPrefab is set, an instance of it is made at this object's position and rotation with
// its local scale, and `destroyed` is set; in every case this object is destroyed.

#include <memory>

#include "engine/content/Template.h"
#include "engine/scene/Component.h"

class IIIDB_Destroyer : public km::Component {
public:
    bool OnCollision = true;
    bool OnMouseClick = true;
    std::shared_ptr<const km::Template> DestroyedPrefab;
    bool destroyed = false;

    void OnContactEnter(const km::ContactInfo& info) override;
    void OnPointerDown(const km::PointerEvent& event) override;

    void ToDestroy();
};
