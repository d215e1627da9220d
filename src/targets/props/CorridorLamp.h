#pragma once
// CorridorLamp: a ceiling lamp that breaks on the first contact with an object whose tag is not
// in excludedTags. Start: its own audio source, when present, gets a pitch in [0.8, 1.2]. The
// break (once, Crushed): its clip player plays the default clip, its audio source plays, the
// particle system on FX gets emission on and plays, and BrokenMesh replaces the mesh of
// NormalMesh: on its skinned mesh renderer when it has one, else on its mesh renderer (which
// holds the mesh of a plain model here).

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class CorridorLamp : public km::Component {
public:
    km::Handle<km::GameObject> NormalMesh;
    std::string BrokenMesh;  // mesh name
    km::Handle<km::GameObject> FX;
    bool Crushed = false;
    std::vector<std::string> excludedTags{"Untagged", "Player", "GameController"};

    void Start() override;
    void OnContactEnter(const km::ContactInfo& info) override;
};
