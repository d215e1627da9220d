#pragma once
// UIManager: the UI frame's shared state. So far what start-up needs: the temporary currency,
// the reward weapons and the gift-pack purchase handler. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class UIManager {
public:
    static constexpr const char* kTempCoinsKey = "TEMP_COINS";
    static constexpr const char* kTempDiamondsKey = "TEMP_DIAMONDS";

    // The preferences "TEMP_COINS" / "TEMP_DIAMONDS" (written as 0 on the first read when missing).
    static int32_t TempCoins();
    static void TempCoins(int32_t value);
    static int32_t TempDiamonds();
    static void TempDiamonds(int32_t value);
    // When temporary currency is held: adds it to the player's dollars and diamonds (saturating
    // at the 32-bit limit) and clears it; otherwise nothing.
    static void HandleTempCurrency();

    // The level-reward weapons, one per ten levels, in order (filled when the UI state starts).
    static std::vector<int32_t>& rewardWeaponList();
    // Fills rewardWeaponList with the game's reward weapons.
    static void InitRewardWeaponList();

    // The purchase layer's result handler (purchased product ids); nothing to restore so far.
    static void CheckGiftPack(const std::vector<std::string>& skus);

    // Reset to false with the rest of the UI state.
    static bool& isGuideVersion;
    static bool& isNewCrownSettle;
    static constexpr int32_t machineGunId = 1000;
};
