#pragma once
// The pictures the boss award items and the gun strip items share, and the bullets' fly-in tip
// of the dungeon's ad refills.
//   SetGradeBadge     grade 0..5 ("C" .. "SSS") shows "Weapon/WeaponLevel/<letter>" at native
//                     size; any other grade logs ">>>>>>>>没有这个等级枪" and changes nothing
//   SetWeaponPicture  "Weapon/WeaponDiagram/<id>" at native size; unchanged when it is missing
//   FlyBullets        the got-item tip ("UnPack/UIGetTips") of `count` bullets flying to the
//                     screen point `endPos`; `done` runs when the tip ends
// Main thread only.

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"

namespace km {
class Image;
}

namespace DungonAwardPictures {

void SetGradeBadge(const km::Handle<km::Image>& badge, int32_t grade);
void SetWeaponPicture(const km::Handle<km::Image>& picture, int32_t weaponID);
void FlyBullets(int32_t count, const glm::vec3& endPos, std::function<void()> done);

}  // namespace DungonAwardPictures
