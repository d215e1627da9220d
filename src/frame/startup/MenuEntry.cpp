/*
 * Decides what the menu scene opens with, the dungeon map or the menu root, when its entry object
 * wakes. OpenMenuRoot is static and keeps no state, so it can be called without a Game object.
 */
#include "frame/startup/MenuEntry.h"

#include "engine/content/ComponentRegistry.h"

#include "data/player/Player.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/SceneName.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "menu/GameBGView.h"
#include "menu/GameView.h"
#include "modes/dungeon/DungonManager.h"

void Game::OpenMenuRoot() {
    if (km::GameObject* root = UnPackTemplates::Instantiate(std::string(ResourcePaths::GameRootNew)))
        if (GameBGView* bg = root->GetComponentInChildren<GameBGView>(true)) bg->PlayAni();
    // Sent even when the template gave no root object or the root has no GameBGView.
    OrvexFacade::Instance().SendNotification(Notify::kReady);
}

bool Game::InMenuScene() {
    const km::Scene* scene = km::SceneManager::GetActiveScene();
    // With no active scene the null check gives false, so the name is not read.
    return scene && scene->GetName() == SceneName::GameScene;
}

void Game::Awake() {
    DungonManager& dungon = DungonManager::Instance();
    if (corvane::Player::instance().GetLastDungonLevelCellInfoID() > 0 || dungon.IsDungon) {
        // Cleared so the flag serves a single entry; a cell id above 0 still leads here by itself.
        dungon.IsDungon = false;
        UnPackTemplates::Instantiate(std::string(ResourcePaths::DungonCanvas));
        return;
    }
    OpenMenuRoot();
}

void GameLoaded::Awake() {
    GameView::ShowGameView();
}

KM_COMPONENT(Game, "Game");
KM_COMPONENT(GameLoaded, "GameLoaded");
KM_COMPONENT(MainView, "MainView");
