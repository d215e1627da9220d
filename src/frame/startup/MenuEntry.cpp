#include "frame/startup/MenuEntry.h"

#include "engine/content/ComponentRegistry.h"

#include "data/player/Player.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "modes/dungeon/DungonManager.h"

namespace {
void OpenMenuRoot() {
    UnPackTemplates::Instantiate(std::string(ResourcePaths::GameRootNew));
    OrvexFacade::Instance().SendNotification(Notify::kReady);
}
}  // namespace

void Game::Awake() {
    DungonManager& dungon = DungonManager::Instance();
    if (corvane::Player::instance().GetLastDungonLevelCellInfoID() > 0 || dungon.IsDungon) {
        dungon.IsDungon = false;
        UnPackTemplates::Instantiate(std::string(ResourcePaths::DungonCanvas));
        return;
    }
    OpenMenuRoot();
}

void GameLoaded::Awake() {
    OpenMenuRoot();
}

KM_COMPONENT(Game, "Game");
KM_COMPONENT(GameLoaded, "GameLoaded");
KM_COMPONENT(MainView, "MainView");
