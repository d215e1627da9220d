#pragma once
// The weapon bar's shared helpers: the two dungeon conditions and the pictures by path. Weapon
// pictures are "Weapon/WeaponDiagram/<id>" and grade letters "Weapon/WeaponLevel/<letter>";
// both are templates whose image carries the sprite.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace WeaponBar {

// The dungeon expedition is active.
bool IsDungon();
// The battle is a dungeon cell battle (battle parameter cellIndex not 0).
bool IsDungonCell();
std::string DiagramPath(int weaponId);
// The letter of a weapon grade 0..5 ("C" .. "SSS"); empty for any other grade.
std::string GradeLetter(int grade);
// The sprite the template at `path` shows on its image; null when there is none.
std::shared_ptr<const km::Sprite> SpriteOf(const std::string& path);

}  // namespace WeaponBar
