// The wind the aim ray is bent by: the resisted share and the turn into world space.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "shooting/wind/WindManager.h"
#include "support/EngineTest.h"

namespace {

using WindManagerTest = km::test::EngineTest;

TEST_F(WindManagerTest, TheResistedWindTurnsWithTheShootersFrame) {
    WindManager& w = WindManager::Instance();
    w.m_activatedWindForce = {2, 1, 0};
    w.windResistance = 0.25f;
    EXPECT_EQ(w.realWind(), glm::vec3(2, 1, 0));
    EXPECT_EQ(w.realWindWithBuff(), glm::vec3(1.5f, 0.75f, 0));
    EXPECT_EQ(w.WindWithRotation(nullptr), glm::vec3(1.5f, 0.75f, 0));
    km::GameObject* frame = km::GameObject::Create("Frame");
    frame->GetTransform().SetRotation(km::math::Euler(0, 90, 0));  // x right becomes -z
    const glm::vec3 turned = w.WindWithRotation(&frame->GetTransform());
    EXPECT_NEAR(turned.x, 0, 1e-5f);
    EXPECT_NEAR(turned.y, 0.75f, 1e-5f);
    EXPECT_NEAR(turned.z, -1.5f, 1e-5f);
    w.windResistance = 1;
    EXPECT_EQ(w.WindWithRotation(&frame->GetTransform()), glm::vec3(0));
}

}  // namespace
