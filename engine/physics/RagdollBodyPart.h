#pragma once
// RagdollBodyPart: marks a collider of a ragdoll's bone with the index of its body part (the
// bone's place in Ragdoll::bones). A hit on a collider finds the part it struck through it.

#include "engine/scene/Component.h"

namespace km {

class RagdollBodyPart : public Component {
public:
    int index = 0;
};

}  // namespace km
