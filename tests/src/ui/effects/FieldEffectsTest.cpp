// Effects that need the game's services: the military field's sky box keyword after a field load,
// the character target's fireworks sound.
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "src/ui/hud/HudFixture.h"
#include "ui/effects/FXAnimationEvent.h"
#include "ui/effects/SceneEffects.h"

namespace hudtest {
namespace {

class FieldEffectsTest : public HudTest {};

TEST_F(FieldEffectsTest, TheMilitaryFieldsSkyTurnsOnTheFancyKeyword) {
    Play(1);
    StaticObjectManager::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(StepUntilLoaded());
    Step(2);
    ASSERT_NE(km::SceneManager::FindFirst<FantasiticSkyBox>(), nullptr);
    const km::MaterialRef& sky = km::RenderSettings::GetSkybox();
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->IsKeywordEnabled(FantasiticSkyBox::kKeyword));
}

TEST_F(FieldEffectsTest, PlayFxSoundsTheFireworksOnlyForACharacterTarget) {
    km::GameObject* o = km::GameObject::Create("Figure");
    auto* fx = o->AddComponent<FXAnimationEvent>();
    fx->PlayFx();
    Step(1);
    EXPECT_TRUE(Sounds().empty()) << "no target: nothing";
    fx->wemonExplodEffect = o->AddComponent<TargetExplodEffect>()->GetHandleAs<TargetExplodEffect>();
    fx->PlayFx();
    Step(1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound SE_LIPAO"});
}

}  // namespace
}  // namespace hudtest
