// Effects that need the game's services: the military field's sky box keyword after a field load,
// the character target's fireworks and their sound.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "src/ui/hud/HudFixture.h"
#include "ui/effects/FXAnimationEvent.h"
#include "ui/effects/SceneEffects.h"

namespace hudtest {
namespace {

// Checks two effects that rely on the game's own services: one is reached by loading a real
// battlefield and reading the global render settings, the other by calling the animation event by
// hand and listening to the recorded sounds.
class FieldEffectsTest : public HudTest {};

TEST_F(FieldEffectsTest, TheMilitaryFieldsSkyTurnsOnTheFancyKeyword) {
    Play(1);
    StaticObjectManager::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(StepUntilLoaded());
    // The sky box component needs frames after the load has finished before its keyword can be
    // expected on the material.
    Step(2);
    ASSERT_NE(km::SceneManager::FindFirst<FantasiticSkyBox>(), nullptr);
    const km::MaterialRef& sky = km::RenderSettings::GetSkybox();
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->IsKeywordEnabled(FantasiticSkyBox::kKeyword));
}

TEST_F(FieldEffectsTest, PlayFxSoundsTheFireworksOnlyForACharacterTarget) {
    km::GameObject* o = km::GameObject::Create("Figure");
    auto* fx = o->AddComponent<FXAnimationEvent>();
    // With no target set, the call must neither play a sound nor fail on the empty handle.
    fx->PlayFx();
    Step(1);
    EXPECT_TRUE(Sounds().empty()) << "no target: nothing";
    auto* target = o->AddComponent<TargetExplodEffect>();
    // A minimal template with a single non-looping particle system. It refers to no other assets,
    // so the resolver can answer null.
    target->fireworksEffect = km::Template::FromJson(
        {{"type", "template"},
         {"root",
          {{"name", "Fireworks"},
           {"components", nlohmann::json::array(
                              {{{"type", "ParticleSystem"}, {"fields", {{"main", {{"loop", false}}}}}}})}}}},
        "Fireworks", "Fixture.json", [](std::string_view) -> km::AssetRef { return nullptr; });
    fx->wemonExplodEffect = target->GetHandleAs<TargetExplodEffect>();
    fx->PlayFx();
    Step(1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound SE_LIPAO"});
    // The clone suffix shows that a new instance was made from the template.
    km::GameObject* shown = km::GameObject::Find("Fireworks(Clone)");
    ASSERT_NE(shown, nullptr) << "the target's fireworks go off with the sound";
    EXPECT_TRUE(shown->GetComponent<km::ParticleSystem>()->IsPlaying());
}

}  // namespace
}  // namespace hudtest
