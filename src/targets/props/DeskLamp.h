#pragma once
// DeskLamp: a lamp that breaks on contact with an object whose tag is not in excludedTags.
// Start: brokenObj is hidden; when both this object and brokenObj carry audio sources, the pitch
// of brokenObj's is set in [0.7, 1.1]. The break: every object of hidingObjs is hidden, its own
// renderer and collider are switched off (so no further contact follows), brokenObj is shown and
// its clip player plays the default clip.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class DeskLamp : public km::Component {
public:
    km::Handle<km::GameObject> brokenObj;
    std::vector<km::Handle<km::GameObject>> hidingObjs;
    std::vector<std::string> excludedTags{"Untagged", "Player", "GameController"};

    void Start() override;
    void OnContactEnter(const km::ContactInfo& info) override;
};
