#pragma once
// ArrowScar: the mark a shot leaves where it strikes. It hides itself when it starts. showScar
// activates it at a point, turned from the forward axis to the surface normal and rolled by a
// whole number of degrees in 0..179, showing the arrow scar for the weapons 30, 39 and 50 and the
// bullet decal for every other weapon. addParent only zeroes the local position (it does not
// re-parent). ChangeChildLayer puts every object of its hierarchy that is active in it on the
// layer Default (0). Main thread only.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class ArrowObject;

class ArrowScar : public km::Component {
public:
    // The weapons that leave an arrow scar rather than a bullet decal.
    static constexpr std::array<int32_t, 3> kArrowWeapons{30, 39, 50};

    km::Handle<km::GameObject> arrowScar;
    km::Handle<km::GameObject> bulletDecal;
    // Its own transform, cached when it starts.
    km::Transform* trans = nullptr;

    void Start() override;
    void showScar(const glm::vec3& pos, const glm::vec3& Normal, int32_t weaponId);
    void addParent(ArrowObject* ao);
    void ChangeChildLayer();
};
