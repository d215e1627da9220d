#include "frame/startup/MenuEntry.h"

#include "data/player/Player.h"
#include "engine/core/Log.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "modes/DungonManager.h"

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
        // The dungeon map belongs to the side modes and is not built yet.
        km::Log::Error("Game: the dungeon map \"Prefabs/UI/DungonCanvas\" is not available");
        return;
    }
    OpenMenuRoot();
}

void GameLoaded::Awake() {
    OpenMenuRoot();
}
