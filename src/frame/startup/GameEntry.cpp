/*
 * Ties each MediatorEnum kind to the mediator class and name used for view plugs of that kind.
 * RegisterGame has to run before the first scene loads, because the plugs in a scene depend on
 * these entries when they make their mediators.
 */
#include "frame/startup/GameEntry.h"

#include "battle/match/ShootMediator.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/startup/LoadingMediator.h"
#include "frame/startup/SplashMediator.h"
#include "menu/GameMediator.h"
#include "menu/QuitMediator.h"
#include "menu/guide/AnonymousMediator.h"

namespace kestrel {

void RegisterGame() {
    MediatorPlug::Register<SplashMediator>(MediatorEnum::Splash, "SplashMediator");
    MediatorPlug::Register<LoadingMediator>(MediatorEnum::Loading, "LoadingMediator");
    MediatorPlug::Register<QuitMediator>(MediatorEnum::Quit, "QuitMediator");
    MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
    MediatorPlug::Register<GameMediator>(MediatorEnum::Game, GameMediator::NAME);
    // A plug left at its default value makes the placeholder mediator.
    MediatorPlug::Register<AnonymousMediator>(MediatorEnum::Anonymous, AnonymousMediator::NAME);
}

}  // namespace kestrel
