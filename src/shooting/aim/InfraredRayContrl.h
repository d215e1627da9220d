#pragma once
// InfraredRayContrl: the laser sight of a gun part, on the part's template. The arm controller
// calls SetIRLaunchPoint after attaching a part that carries it: the beam's origin moves to the
// part's depth offset for the weapon (0 for every part and weapon so far). Main thread only.

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class InfraredRayContrl : public km::Component {
public:
    static constexpr std::string_view IR1 = "LaserSight_01";
    static constexpr std::string_view IR2 = "LaserSight_02";

    // The beam's origin.
    km::Handle<km::GameObject> launchingPoint;

    // Nothing for an empty part name; else the launch point's local depth becomes the offset.
    void SetIRLaunchPoint(int weaponID, std::string_view iRName);
    float GetCurrIROffset(std::string_view iRName, int weaponId) const;
};
