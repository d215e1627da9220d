#pragma once
// The result of the last battle (value record) and the enumerations it uses.

#include <cstdint>
#include <vector>

#include "data/progress/Currency.h"

enum class WinOrLose : int32_t { Lose = 0, Win = 1 };
// A level's grade; also the medal value kept per level.
enum class ShootPhase : int8_t { None = 0, Fail = 1, Copper = 2, Silver = 3, Gold = 4, Crown = 5 };

// The grade's name as declared ("Crown"), "?" for a value outside the members.
inline const char* ShootPhaseName(ShootPhase phase) {
    constexpr const char* kNames[] = {"None", "Fail", "Copper", "Silver", "Gold", "Crown"};
    const int i = static_cast<int>(phase);
    return i >= 0 && i < 6 ? kNames[i] : "?";
}

namespace Qel::Data {

struct PlayerShootParam {
    int32_t score = 0;
    int32_t arrowed = 0;  // shots fired
    WinOrLose winLose = WinOrLose::Lose;
    ShootPhase phase = ShootPhase::None;
    int32_t GoldScore = 0;
    int32_t SilverScore = 0;
    int32_t CopperScore = 0;
    int32_t residueBullets = 0;  // shots left
    int32_t combo = 0;
    // What the match collected from its targets (time-limited levels), in collecting order.
    std::vector<Currency> getCurrencies;
    int32_t killEnemeys = 0;
    int32_t headShot = 0;
    int32_t residueHp = 0;
    int32_t currlevel = 0;
    int32_t targetId = 0;  // the target that dropped the level's key
    bool dropKey = false;
    int32_t stageId = 0;
};

}  // namespace Qel::Data
