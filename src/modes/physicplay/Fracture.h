#pragma once
// Fracture: a plain object (a dynamic body with a renderer) that bursts when it strikes something.
//
// On a contact its own body comes into at 2 or faster, once: a copy of `parts` (one child per
// piece) takes its place (position, rotation, local scale); each piece's second material takes the
// properties of the object's own material (a piece with fewer than two materials keeps its own,
// with one log line), a piece without a body gets one moving at the velocity the object struck with, a piece
// without a mesh collider gets a convex one, and each piece goes after a random 5 to 30 seconds.
// The copy goes after 30 seconds and the object at once. Trace: `physics fracture <object name>`.
// Main thread only.

#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class GameObject;
}

class Fracture : public km::Component {
public:
    km::TemplateRef parts;
    km::Handle<km::GameObject> breakable;

    void OnContactEnter(const km::ContactInfo& info) override;

private:
    bool broken_ = false;
};
