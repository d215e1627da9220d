#include "menu/PhysicalContrl.h"

#include "engine/content/ComponentRegistry.h"

#include "data/player/Player.h"

void PhysicalContrl::Start() {
    corvane::Player& player = corvane::Player::instance();
    if (player.hp() != kFullStamina) player.SetHp(kFullStamina);
}

KM_COMPONENT(PhysicalContrl, "PhysicalContrl");
