#pragma once
// TargetShapeData: what a target template says of its own shape, held by its TargetData
// component: the centre, the nodes whose clip players get the hit/death clips and the control
// clip, the behaviour component and the decal colour of the shotgun's projectile. In documents
// an object of these member names; a member left out stays none (or black for the colour).

#include <glm/glm.hpp>

#include <tuple>

#include "engine/content/RecordField.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

struct TargetShapeData {
    // The target's centre; its own transform when none.
    km::Handle<km::GameObject> center;
    // The node whose clip player gets the hit and death clips.
    km::Handle<km::GameObject> HitDeathNode;
    // The node whose clip player gets the control clip.
    km::Handle<km::GameObject> EventNodeName;
    km::Handle<AnimationPlayer> aniPlayer;
    glm::vec4 hitColor{0.0f};
};

template <>
struct km::RecordLayout<TargetShapeData> {
    using S = TargetShapeData;
    static constexpr auto kMembers =
        std::make_tuple(Member("center", &S::center), Member("HitDeathNode", &S::HitDeathNode),
                        Member("EventNodeName", &S::EventNodeName), Member("aniPlayer", &S::aniPlayer),
                        Member("hitColor", &S::hitColor));
};
template <>
struct km::FieldTraits<TargetShapeData> : km::RecordTraits<TargetShapeData> {};
