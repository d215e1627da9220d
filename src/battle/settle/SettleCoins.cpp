/*
 * Works out settlement dollars in separate steps that a caller combines: the grade's base amount,
 * the bonuses on it, the lottery factor, and the credit to the pending total. It keeps no state of
 * its own and reads the tables, the player and the stored lottery result at each call. A missing
 * table, row or match gives 0 or leaves the amount as it was.
 */
#include "battle/settle/SettleCoins.h"

#include <cmath>

#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "frame/core/Core.h"
#include "rewards/RewardRandomInfo.h"
#include "ui/UIManager.h"

namespace settle {

namespace {

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

int32_t ChosenLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->param().choosenFieldID : 0;
}

}  // namespace

int32_t GradeCoins(ShootPhase phase, bool crownPays) {
    corvane::TableData* tables = Tables();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(ChosenLevel()) : nullptr;
    if (!row) return 0;
    // The row's amounts are increments, not totals: 100, 50 and 50 give 100 for Copper, 150 for
    // Silver and 200 for Gold. A phase without a case earns 0.
    switch (phase) {
        case ShootPhase::Copper:
            return row->coinsStar1;
        case ShootPhase::Silver:
            return row->coinsStar1 + row->coinsStar2;
        case ShootPhase::Crown:
            if (!crownPays) return 0;
            [[fallthrough]];
        case ShootPhase::Gold:
            return row->coinsStar1 + row->coinsStar2 + row->coinsStar3;
        default:
            return 0;
    }
}

int32_t WithBonus(int32_t d) {
    if (const corvane::GameMateDefine* mate = UIManager::GetGameMateBySkillType(kMateGoldSkill))
        d += static_cast<int32_t>(mate->skillResult * static_cast<float>(d));
    corvane::TableData* tables = Tables();
    if (const corvane::TalentDefine* talent = tables ? tables->GetTalentByID(kGoldTalentId) : nullptr) {
        const int32_t t = corvane::Player::instance().GetTalentSkills(kGoldTalentId);
        // The talent works on the amount already raised by the mate, so the order matters. With d
        // = 101 and skillResult 0.1 the mate adds 10, making 111; level 2 with increaseParam 5
        // then gives 1110 x 0.01 = 11.1, rounded up to 12, for 123.
        if (t > 0)
            d += static_cast<int32_t>(std::ceil(static_cast<float>(t * d * talent->increaseParam) * 0.01f));
    }
    return d;
}

int32_t BuffMultiplier(int32_t itemId) {
    // An id of 0 also yields 3, so callers must rule out "no buff" before multiplying.
    return itemId == kDoubleBuffId ? 2 : 3;
}

int32_t LevelOf(const ShootView* view) {
    const ShootMediator* m = view ? view->mMediator : nullptr;
    return m && m->challenge ? m->challenge->ID : 0;
}

int32_t PendingBuff(int32_t level) {
    return RewardRandomInfo::CheckReward(level) == LotteryResults::RewardBuff
               ? RewardRandomInfo::GetRewardItemID(level)
               : 0;
}

void CreditTempCoins(int32_t dollars) {
    // Adds to the stored total, so repeated calls accumulate; paying only once is up to the
    // caller.
    UIManager::TempCoins(UIManager::TempCoins() + dollars);
}

}  // namespace settle
