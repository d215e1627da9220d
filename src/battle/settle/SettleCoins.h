#pragma once
// The dollars of an in-scene settlement, shared by the win and the crown panels.
//
// A grade earns the Level row's star amounts: Copper coinsStar1, Silver + coinsStar2, Gold (and
// Crown where the panel pays it) + coinsStar3. The bonus rule then applies, in this order:
//   mate    a mate of skill AddGoldsOutput (1): d += int(skillResult x d), the fraction dropped;
//   talent  Talent row 5 at player level t > 0: d += ceil(float(t x d x increaseParam) x 0.01f),
//           the product in integers, the scaling in single precision.
// A level's lottery buff (a stored item id of 100 or more under "<level>REWARD") multiplies the
// settlement: id 100 by 2, any other buff id by 3.
// Main thread.

#include <cstdint>

#include "data/progress/PlayerShootParam.h"

class ShootView;

namespace settle {

inline constexpr int32_t kMateGoldSkill = 1;  // AddGoldsOutput
inline constexpr int32_t kGoldTalentId = 5;
inline constexpr int32_t kDoubleBuffId = 100;

// The grade's dollars on the Level row of the battle's chosen level (0 without a row);
// `crownPays`: Crown earns all three amounts (the crown panel) instead of nothing (the win panel).
int32_t GradeCoins(ShootPhase phase, bool crownPays);
// d after the mate and the talent bonus.
int32_t WithBonus(int32_t d);
// The multiplier of a buff item id: 2 for 100, 3 for any other.
int32_t BuffMultiplier(int32_t itemId);
// The level id of the view's match (its mediator's challenge row); 0 without one.
int32_t LevelOf(const ShootView* view);
// The stored lottery buff of the level (0 when the level's result is not a buff).
int32_t PendingBuff(int32_t level);
// Adds `dollars` to the pending dollars "TEMP_COINS".
void CreditTempCoins(int32_t dollars);

}  // namespace settle
