#pragma once
// MoveArmTrailCtrl: the trail behind the arm during a throw. `armTran` is the arm object that
// carries a trail renderer among its children. When first active the trail is switched off and
// the arm object hidden. "BEGIN_MOVE_ARM" shows the arm object and switches the trail on;
// "STOP_MOVE_ARM" clears the trail, switches it off and hides the arm object (also without an
// earlier begin). Both event names are permanent, so the listeners live through scene loads;
// they go with the component. Main thread only.

#include "engine/events/ListenerHandle.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class MoveArmTrailCtrl : public km::Component {
public:
    static constexpr const char* kBegin = "BEGIN_MOVE_ARM";
    static constexpr const char* kStop = "STOP_MOVE_ARM";

    km::Handle<km::GameObject> armTran;
    bool mIsMove = false;
    km::Handle<km::TrailRenderer> mTrail;

    void OnBeginMoveArm();
    void OnStopMoveArm();

    void Awake() override;
    void Start() override;

private:
    km::Subscription begin_;
    km::Subscription stop_;
};
