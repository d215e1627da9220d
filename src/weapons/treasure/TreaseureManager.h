#pragma once
// TreaseureManager: the prizes of the treasure boxes and the player's stars and crowns. Init
// lists the open prizes (TreasureBox rows with a gunID above 0 whose weapon is not owned, or
// whose mate piece is below its maxFragmentCount), ordered by orderIndex, and adds up the medals
// of every level: copper 1 star, silver 2, gold 3, crown 3 stars and 1 crown. The prize on offer
// is the first open one. Made on first use; ResetInstance drops it. Main thread only.

#include <cstdint>
#include <vector>

#include "data/TableData.h"
#include "frame/core/Singleton.h"

class TreaseureManager : public TarvoSingleton<TreaseureManager> {
public:
    std::vector<corvane::TreasureBoxDefine> treasureList;
    int32_t CurStarCount = 0;
    int32_t CurCrownCount = 0;
    int32_t AllStarCount = 0;
    int32_t AllCrownCount = 0;

    void Init();
    // The prize on offer; null when none is open.
    const corvane::TreasureBoxDefine* GetFirstTreasure() const;
    static bool IsOwnWeapon(int32_t weaponID);
    // The mate piece holds its maxFragmentCount (a piece without a row counts as complete).
    static bool IsCollectComplete(int32_t id);
    static int32_t CompareGun(const corvane::TreasureBoxDefine& a, const corvane::TreasureBoxDefine& b);
    void CaculateCount();
};
