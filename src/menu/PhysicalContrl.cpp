#include "menu/PhysicalContrl.h"

#include "data/player/Player.h"

void PhysicalContrl::Start() {
    corvane::Player& player = corvane::Player::instance();
    if (player.hp() != kFullStamina) player.SetHp(kFullStamina);
}
