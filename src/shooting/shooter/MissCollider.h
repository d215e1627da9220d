#pragma once
// MissCollider: the one miss object of the process, a collider wide and high enough, behind the
// farthest target, to end every aim ray that passes all targets (template "UnPack/MissingFire":
// tag "miss", layer "Default"). Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class MissCollider : public km::Component {
public:
    // Its own object, taken when it is made.
    km::Handle<km::GameObject> trans;

    // The miss object: made once from "UnPack/MissingFire" (through the resource loader, cache
    // mode Template) and kept; made again once the kept one no longer exists. Null (one error
    // line) when the template is missing.
    static MissCollider* ctorOne();
    // Keeps its local x and y, goes under `parent`, local z = distace + add_value, local
    // rotation identity.
    void SetEnvs(float distace, float add_value, km::Transform* parent);

    void Awake() override;
};
