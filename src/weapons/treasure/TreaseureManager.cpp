/*
 * Works out which treasure prizes are still open and what the player's level medals add up to.
 * Init filters the TreasureBox table against the Player's holdings, sorts what is left and then
 * has CaculateCount sum the medals. The results are snapshots: a weapon gained or a medal won
 * later shows only after another Init.
 */
#include "weapons/treasure/TreaseureManager.h"

#include <algorithm>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "frame/core/Core.h"
#include "frame/startup/Global.h"

void TreaseureManager::Init() {
    // CaculateCount only adds to the counters, so they are zeroed here; otherwise a second Init
    // would double them.
    treasureList.clear();
    CurStarCount = 0;
    CurCrownCount = 0;
    if (corvane::TableData* tables = DataManager::Instance().csvData.get())
        for (const corvane::TreasureBoxDefine& row : tables->TreasureBox) {
            if (row.gunID <= 0) continue;
            // Every drop type other than WeaponFragment is taken as a mate piece, and its gunID is
            // then looked up as an equipment id.
            const bool piece =
                row.treasureDropType != static_cast<int>(Global::TreasureDropType::WeaponFragment);
            if (piece ? !IsCollectComplete(row.gunID) : !IsOwnWeapon(row.gunID)) treasureList.push_back(row);
        }
    // The sort is stable, so rows with the same orderIndex stay in table order.
    if (treasureList.size() > 1)
        std::stable_sort(treasureList.begin(), treasureList.end(),
                         [](const auto& a, const auto& b) { return CompareGun(a, b) < 0; });
    CaculateCount();
}

// The pointer leads into treasureList, so it must not be kept across another Init.
const corvane::TreasureBoxDefine* TreaseureManager::GetFirstTreasure() const {
    return treasureList.empty() ? nullptr : &treasureList.front();
}

bool TreaseureManager::IsOwnWeapon(int32_t weaponID) {
    return corvane::Player::instance().IsWeaponOwn(weaponID);
}

bool TreaseureManager::IsCollectComplete(int32_t id) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::MateEquipmentDefine* row = tables ? tables->GetMateEquipmentByID(id) : nullptr;
    if (!row) return true;
    return corvane::Player::instance().GetEquipmentFragments(id) >= row->maxFragmentCount;
}

int32_t TreaseureManager::CompareGun(const corvane::TreasureBoxDefine& a,
                                     const corvane::TreasureBoxDefine& b) {
    return a.orderIndex < b.orderIndex ? -1 : (a.orderIndex > b.orderIndex ? 1 : 0);
}

// Medals of Copper, Gold and Crown give 1 + 3 + 3 = 7 stars and 1 crown. Without a proxy the
// counters stay as they were.
void TreaseureManager::CaculateCount() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    if (!proxy) return;
    for (const Qel::Data::MedalData& m : proxy->GetLevelMedal().values())
        switch (static_cast<ShootPhase>(m.Medal)) {
            case ShootPhase::Copper:
                CurStarCount += 1;
                break;
            case ShootPhase::Silver:
                CurStarCount += 2;
                break;
            case ShootPhase::Gold:
                CurStarCount += 3;
                break;
            case ShootPhase::Crown:
                CurStarCount += 3;
                CurCrownCount += 1;
                break;
            default:
                break;
        }
}
