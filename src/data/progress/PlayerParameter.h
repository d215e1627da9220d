#pragma once
// The parameters of the coming battle (value record) and the enumerations it uses.

#include <cstdint>

// The hand that holds the weapon.
enum class Hand : int32_t { LeftHand = 0, RightHand = 1 };
enum class GameMode : int32_t { Watch = 0, Play = 1 };
enum class GameType : int32_t { TargetPractice = 0, ActualCombat = 1 };

namespace Qel::Data {

struct PlayerParameter {
    int32_t arm_id = 0;
    int32_t bow_id = 0;
    int32_t crosshair_id = 0;
    int32_t arrow_id = 0;
    int32_t choosenFieldID = 0;  // the level id
    Hand hand = Hand::LeftHand;
    GameMode mode = GameMode::Watch;
    GameType gameType = GameType::TargetPractice;
    int32_t cellIndex = 0;  // dungeon cell of the battle, 0 outside the dungeon
};

}  // namespace Qel::Data
