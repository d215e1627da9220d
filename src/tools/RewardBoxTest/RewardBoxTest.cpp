/*
 * Prepares a scene in which the reward box can be opened on its own: Awake sets up the framework,
 * an ad component and a UI camera, then leaves a wait that instantiates the box when
 * DevScene::FrameworkUp holds.
 */
#include "tools/RewardBoxTest/RewardBoxTest.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "services/ads/AdManager.h"
#include "tools/DevScene.h"

void RewardBoxTest::Awake() {
    DevScene::BringUpFramework();
    // Without an object tagged "Global" the ad component is skipped and the remaining steps still
    // run.
    if (!AdManager::instance())
        if (km::GameObject* global = km::GameObject::FindWithTag("Global")) global->AddComponent<AdManager>();
    if (!km::GameObject::Find(kCameraShop)) {
        km::GameObject* cam = km::GameObject::Create(kCameraShop);
        cam->SetLayer(km::Layers::NameToLayer("UI"));
        cam->AddComponent<km::Camera>()->depth = 2;
    }
    wait_ = corvane::Game::WaitCallUntil(
        DevScene::FrameworkUp, [] { UnPackTemplates::Instantiate(std::string(ResourcePaths::RewardBox)); },
        this);
}

KM_COMPONENT(RewardBoxTest, "RewardBoxTest");
