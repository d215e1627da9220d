#pragma once
// MagazineClipController: the bullet HUD of a battle. So far a stand-in: the clip shown (a clip
// above 2^30 bullets is unlimited: CostBullet counts down from 2147483647, so it is shown as
// unlimited and earns nothing at the level end), the shots used, the weapon change (a reward
// weapon arrives with a full clip) and the left-bullet recovery: 0.8 s after it starts, 10 points
// per bullet left in the clip are added to the score. The bullets' flight back is not shown yet.
// Its timer belongs to the HUD object, so a HUD destroyed before it fires adds nothing.

#include <cstdint>
#include <memory>

#include "data/TableDefines.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"
#include "shooting/record/WeaponType.h"

class PlayerInfo;

class MagazineClipController : public km::Component {
public:
    static constexpr int32_t kUnlimitedFrom = 1 << 30;
    static constexpr int32_t kPointsPerBullet = 10;
    static constexpr float kRecoveryDelay = 0.8f;

    // What the HUD shows: the clip (-1 for unlimited) and the shots used.
    int32_t shownClip = 0;
    int32_t shownUsed = 0;

    static bool IsUnlimited(int32_t bulletsInClip) { return bulletsInClip > kUnlimitedFrom; }
    // The bullets left in the player's clip that count at the level end: 0 for an unlimited or
    // empty clip.
    static int32_t LeftBullets(const PlayerInfo& player);

    void OnInit(const corvane::ChallengeDataDefine* challenge, WeaponType weaponType,
                const std::shared_ptr<PlayerInfo>& player);
    void ShowCurrBullets(int32_t used, int32_t cartridgeAllowance);
    void OnFillBullets(int32_t cartridgeAllowance, const std::shared_ptr<PlayerInfo>& player);
    // The clip and ammo display for a new weapon in hand; a reward weapon fills its clip.
    void OnChangeWeapon(const corvane::WeaponDefine& weapon, const std::shared_ptr<PlayerInfo>& player,
                        bool isReward);
    km::RoutineHandle RecoveryLeftBullets(const std::shared_ptr<PlayerInfo>& player,
                                          const corvane::ChallengeDataDefine* challenge);

private:
    void ShowClip(int32_t bulletsInClip) { shownClip = IsUnlimited(bulletsInClip) ? -1 : bulletsInClip; }
};
