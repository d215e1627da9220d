// The laser sight's launch point: a part name moves it to the part's depth offset, which is 0.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "shooting/aim/InfraredRayContrl.h"
#include "src/frame/FrameFixture.h"

namespace {

// Each case builds a new part with a launch point under it and lets InfraredRayContrl move the
// point, so no case sees the position another one left.
class InfraredRayContrlTest : public frametest::FrameTest {};

TEST_F(InfraredRayContrlTest, APartNameMovesTheLaunchPointToItsDepthAndNoNameLeavesIt) {
    struct Case {
        std::string_view part;
        float z;
    };
    const Case cases[] = {{"", 0.3f}, {InfraredRayContrl::IR1, 0}, {InfraredRayContrl::IR2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        km::GameObject* part = km::GameObject::Create("LaserSight");
        km::GameObject* point = km::GameObject::Create("Launch");
        point->GetTransform().SetParent(&part->GetTransform(), false);
        // The three coordinates differ and none is 0, so a change on a wrong axis would show: x
        // and y must stay 0.1 and 0.2 while z goes from 0.3 to 0.
        point->GetTransform().SetLocalPosition({0.1f, 0.2f, 0.3f});
        auto* ir = part->AddComponent<InfraredRayContrl>();
        ir->launchingPoint = point->GetHandle();
        ir->SetIRLaunchPoint(81, c.part);
        EXPECT_EQ(point->GetTransform().GetLocalPosition(), glm::vec3(0.1f, 0.2f, c.z));
    }
}

}  // namespace
