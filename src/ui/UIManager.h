#pragma once
// UIManager: the UI frame's shared state, class-wide (static) and usable without a component.
// So far what start-up needs: the temporary currency, the reward weapons and the gift-pack
// purchase handler. One UIManager component stands on the start-up object (the "Splash" scene
// document); when it starts it fills the reward weapons. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "data/TableDefines.h"
#include "engine/scene/Component.h"

class UIManager : public km::Component {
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

    // The level-reward weapons, one per ten levels, in order: empty until a UIManager component
    // starts, then the game's 24 reward weapons.
    static std::vector<int32_t>& rewardWeaponList();
    // Fills rewardWeaponList with the game's reward weapons.
    static void InitRewardWeaponList();

    // Fills the reward weapons.
    void Start() override;

    // The GameMate row of the first mate in table order whose mateSkillType is `type` and whose
    // every equipment piece has at least its MateEquipment row's maxFragmentCount fragments in the
    // player record (a piece without a row is not complete); none when the A/B switch
    // AddGameMate is off, without tables, or when no mate qualifies.
    static const corvane::GameMateDefine* GetGameMateBySkillType(int32_t type);

    // The purchase layer's result handler (purchased product ids); nothing to restore so far.
    static void CheckGiftPack(const std::vector<std::string>& skus);

    // Reset to false with the rest of the UI state.
    static bool& isGuideVersion;
    // The guide's target hint applies to level `lv`: the guide version is on and `lv` is 10 or
    // lower.
    static bool openTargetFlash(int32_t lv) { return isGuideVersion && lv <= 10; }
    static bool& isNewCrownSettle;
    static constexpr int32_t machineGunId = 1000;
};
