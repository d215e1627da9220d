/*
 * Registers mediators by enum and scene builders by scene name, so both must be in place before
 * the first scene load asks for them. The scene objects themselves are made only when a builder
 * lambda runs.
 */
#include "frame/GameEntry.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/BGMusic.h"
#include "frame/Global.h"
#include "frame/LoadingMediator.h"
#include "frame/MediatorPlug.h"
#include "frame/MenuEntry.h"
#include "frame/SplashMediator.h"
#include "menu/QuitMediator.h"

namespace kestrel {

void RegisterGame() {
    MediatorPlug::Register<SplashMediator>(MediatorEnum::Splash, "SplashMediator");
    MediatorPlug::Register<LoadingMediator>(MediatorEnum::Loading, "LoadingMediator");
    MediatorPlug::Register<QuitMediator>(MediatorEnum::Quit, "QuitMediator");
    km::SceneManager::Register(SceneName::SplashScene, [](km::Scene&) {
        km::GameObject* global = km::GameObject::Create("Global");
        // Built inactive so Global finds BGMusic when it is created.
        global->SetActive(false);
        global->SetTag("Global");
        global->AddComponent<Global>();
        global->AddComponent<BGMusic>();
        // Activation comes last: the tag and both components must be in place before the object
        // goes active.
        global->SetActive(true);
    });
    km::SceneManager::Register(SceneName::GameScene, [](km::Scene&) {
        km::GameObject* entry = km::GameObject::Create("Game");
        entry->AddComponent<Game>();
    });
}

}  // namespace kestrel
