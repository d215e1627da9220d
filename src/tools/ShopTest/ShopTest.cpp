/*
 * Opens the weapon shop panel on its own: Awake makes sure of a camera object, then waits for the
 * framework and keeps a handle to the panel.
 */
#include "tools/ShopTest/ShopTest.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "tools/DevScene.h"
#include "weapons/shop/WeaponShopPanel.h"

void ShopTest::Awake() {
    DevScene::BringUpFramework();
    if (!km::GameObject::Find(WeaponShopPanel::kCameraShop))
        km::GameObject::Create(WeaponShopPanel::kCameraShop)->AddComponent<km::Camera>();
    // The callback holds a handle instead of `this`, so if the component has gone by then, Get
    // gives null and no panel is made.
    const km::Handle<ShopTest> self = GetHandleAs<ShopTest>();
    wait_ = corvane::Game::WaitCallUntil(
        DevScene::FrameworkUp,
        [self] {
            ShopTest* t = self.Get();
            if (!t) return;
            km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::ShopPanel));
            if (obj) t->shop = obj->GetHandle();
        },
        this);
}

KM_COMPONENT(ShopTest, "ShopTest");
