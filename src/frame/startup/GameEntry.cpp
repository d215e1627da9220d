#include "frame/startup/GameEntry.h"

#include "battle/match/ShootMediator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/SceneName.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/startup/LoadingMediator.h"
#include "frame/startup/MenuEntry.h"
#include "frame/startup/SplashMediator.h"
#include "menu/QuitMediator.h"

namespace kestrel {

void RegisterGame() {
    MediatorPlug::Register<SplashMediator>(MediatorEnum::Splash, "SplashMediator");
    MediatorPlug::Register<LoadingMediator>(MediatorEnum::Loading, "LoadingMediator");
    MediatorPlug::Register<QuitMediator>(MediatorEnum::Quit, "QuitMediator");
    MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
    km::SceneManager::Register(SceneName::GameScene, [](km::Scene&) {
        km::GameObject* entry = km::GameObject::Create("Game");
        entry->AddComponent<Game>();
    });
}

}  // namespace kestrel
