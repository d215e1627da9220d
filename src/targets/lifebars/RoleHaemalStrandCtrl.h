#pragma once
// RoleHaemalStrandCtrl: the pip life bar over a target, on the target's template. Init(life) makes
// the bar from "UnPack/HaemalStrand" (uncached, unparented) and sets up the HaemalStrandInfo of its
// first child; a missing template leaves the target without a bar. The camera of the scene object
// "Trackor" turns the bar (none: the bar keeps its rotation).
//
// Every frame while the bar exists, the bar's logic object is placed at
// (haemalStrandPos.x - 0.5, bonePoint.y + 2, haemalStrandPos.z) (the controller's own position
// stands in for a missing anchor) and takes the camera's world rotation. OnBeingHit passes the
// remaining life to the bar.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace km {
class Camera;
}
class HaemalStrandInfo;

class RoleHaemalStrandCtrl : public km::Component {
public:
    static constexpr const char* path = "UnPack/HaemalStrand";

    km::Handle<km::GameObject> hPTrans;
    km::Handle<HaemalStrandInfo> haemalStrandInfo;
    km::Handle<km::GameObject> haemalStrandPos;
    km::Handle<km::Camera> mCamera;
    km::Handle<km::GameObject> bonePoint;

    // Sets the bar up for a target of `life` hit points.
    void Init(int32_t life);
    // The target was hit and has `mCurrHp` left.
    void OnBeingHit(int32_t mCurrHp);
    void LateUpdate() override;
};
