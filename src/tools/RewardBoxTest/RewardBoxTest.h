#pragma once
// RewardBoxTest: the developer scene of the reward box (scene "RewardBoxTest", a development
// start with `kestrelmark --scene RewardBoxTest`). When it is made it brings up the framework as
// the test range does (tools/DevScene.h), adds the ad facade to the start-up object unless one
// exists (so rewarded ads come from the platform SDK) and a "CameraShop" camera unless the scene
// has one; once the framework is up it opens "UnPack/RewardBox" once.

#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

class RewardBoxTest : public km::Component {
public:
    static constexpr const char* kCameraShop = "CameraShop";

    void Awake() override;

private:
    km::RoutineHandle wait_;
};
