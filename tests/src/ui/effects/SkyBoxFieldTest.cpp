// The military field's sky: after a field load its sky box material carries "_FANCY_STUFF".
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "src/ui/hud/HudFixture.h"
#include "ui/effects/SceneEffects.h"

namespace hudtest {
namespace {

class SkyBoxFieldTest : public HudTest {};

TEST_F(SkyBoxFieldTest, TheMilitaryFieldsSkyTurnsOnTheFancyKeyword) {
    Play(1);
    StaticObjectManager::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(StepUntilLoaded());
    Step(2);
    ASSERT_NE(km::SceneManager::FindFirst<FantasiticSkyBox>(), nullptr);
    const km::MaterialRef& sky = km::RenderSettings::GetSkybox();
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->IsKeywordEnabled(FantasiticSkyBox::kKeyword));
}

}  // namespace
}  // namespace hudtest
