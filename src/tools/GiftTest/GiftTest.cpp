/*
 * Waits for the framework, then opens the gift panel. Open is static and uses no state of the
 * component.
 */
#include "tools/GiftTest/GiftTest.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "tools/DevScene.h"
#include "weapons/GivingWeaponsPanel.h"

void GiftTest::Awake() {
    DevScene::BringUpFramework();
    wait_ = corvane::Game::WaitCallUntil(
        DevScene::FrameworkUp, [] { Open(); }, this);
}

GivingWeaponsPanel* GiftTest::Open() {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::GiveGiftsPanel));
    GivingWeaponsPanel* panel = obj ? obj->GetComponent<GivingWeaponsPanel>() : nullptr;
    // A missing object and an object without the panel component end alike, with the log line and
    // null.
    if (!panel) {
        km::Log::Errorf("GiftTest: {} gave no gift panel", ResourcePaths::GiveGiftsPanel);
        return nullptr;
    }
    // Set first, so the level is in place during the OnGiveWeapon call.
    panel->level = kLevel;
    panel->OnGiveWeapon(kWeapon, true);
    return panel;
}

KM_COMPONENT(GiftTest, "GiftTest");
