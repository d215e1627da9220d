#pragma once
// MoveBlurCtrl: the directional blur of the arm's material during a throw, through its vector
// "_Direction" (xyz the blur direction, w the blur length; w = 0 shows no blur). `armMat` is the
// shared material of `armTran`'s renderer, so every renderer using that material blurs with it.
// When first active the length is set to 0. "BEGIN_MOVE_ARM" starts a swing at `shadowLen`
// without writing the material; every frame of a swing the length shrinks by the frame time and
// is written while it stays above 0 (so the last positive value stays until the stop).
// "STOP_MOVE_ARM" writes length 0 (also without an earlier begin). Both event names are
// permanent; the listeners go with the component. Main thread only.

#include <glm/glm.hpp>

#include "engine/events/ListenerHandle.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class MoveBlurCtrl : public km::Component {
public:
    static constexpr const char* kDirection = "_Direction";

    km::Handle<km::GameObject> armTran;
    float shadowLen = 0.4f;
    km::MaterialRef armMat;
    bool mIsMove = false;
    glm::vec4 mDirection{0.0f};

    void OnBeginMoveArm();
    void OnStopMoveArm();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // ("_Direction".xyz, w).
    glm::vec4 WithLength(float w) const;

    km::Subscription begin_;
    km::Subscription stop_;
};
