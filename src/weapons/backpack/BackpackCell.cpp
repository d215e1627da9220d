/*
 * Looks up a weapon's state in the player's record and passes the cell's purchase and ad clicks to
 * its screen, doing nothing when the screen is gone.
 */
#include "weapons/backpack/BackpackCell.h"

#include <algorithm>

#include "data/player/Player.h"
#include "engine/core/Log.h"
#include "frame/sound/SoundManager.h"
#include "ui/UIManager.h"
#include "weapons/backpack/BackpackScreen.h"

int32_t BackpackCell::State(bool report) const {
    for (const auto& e : corvane::Player::instance().Info().weapons())
        if (e.key() == weaponId) return e.value();
    // Inactive is returned with or without the log line, so a caller cannot tell a missing entry
    // from a real Inactive.
    if (report)
        km::Log::Errorf("backpack cell: weapon {} has no state in the record; shown as Inactive", weaponId);
    return corvane::data::Inactive;
}

bool BackpackCell::IsRewardAdWeapon(int32_t id) {
    const auto& dic = UIManager::RewardWeaponDic;
    return std::any_of(dic.begin(), dic.end(), [id](const auto& e) { return e.first == id; });
}

void BackpackCell::PlayChangeWeapon() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_CHANGEWEAPON, false);
}

void BackpackCell::OnPurchase() {
    // Empty when the cell found no table row for its id.
    if (!weaponItem) return;
    if (BackpackScreen* screen = Screen()) screen->OnPurchase(*weaponItem);
}

void BackpackCell::OnClickByAd() {
    if (!UIManager::IsOpenAdRewardFun()) return;
    if (BackpackScreen* screen = Screen()) screen->OnAdRewardClick();
}
