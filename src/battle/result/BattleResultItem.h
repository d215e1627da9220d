#pragma once
// BattleResultItem: one reward mark on the result screen's ten-step path
// ("UnPack/BattleResultItem"). Box, Key and Coin each have two children: child 0 shows a step not
// reached yet, child 1 a reached one; `weapon` is the weapon mark.

#include <cstdint>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

enum class SettleRewardType { Box = 0, Key = 1, Coin = 2, Weapon = 3 };

class BattleResultItem : public km::Component {
public:
    static constexpr const char* kBoxAni = "BoxItemAni";
    static constexpr const char* kCoinAni = "CoinItemAin";
    static constexpr const char* kKeyAni = "KeyItemAni";

    km::Handle<km::GameObject> Box;
    km::Handle<km::GameObject> Key;
    km::Handle<km::GameObject> Coin;
    km::Handle<km::ClipPlayer> Anim;
    km::Handle<km::GameObject> weapon;
    int32_t Index = 0;  // the path step, 1..10
    SettleRewardType ItemType = SettleRewardType::Box;

    // Stores both and shows the sub-object of the type (the others hidden).
    void Init(int32_t index, SettleRewardType type);
    // Box, Coin and Key: child 0 while not complete, child 1 once complete. Nothing for Weapon.
    void State(bool complete);
    // Box: SE_OPEN_BOX and "BoxItemAni"; Coin: "CoinItemAin"; Key: "KeyItemAni"; Weapon nothing.
    void Play();

private:
    km::GameObject* Part() const;
};
