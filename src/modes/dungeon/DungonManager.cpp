/*
 * Keeps the dungeon map in memory and turns moves on it into changes of the player record,
 * gun-factory offers and boss awards. BuildDungon fills dungonDict; cell changes and boss awards
 * look cells up there and find nothing before it has run. Progress, used bullets and offers are
 * stored through Player, so a map that is no longer in memory can be laid out again from them.
 * Random picks draw an index from 0 up to, but not including, the list size.
 */
#include "modes/dungeon/DungonManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "frame/util/CorvaneUtils.h"
#include "frame/util/UtilitySources.h"
#include "services/bridge/GMSExt.h"

using corvane::Player;

namespace {

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

// For a player who owns all weapons a gun factory becomes a bullet cell. CreateCell and
// RandomLevel both take the type from here, so they apply the same exception.
DungonType KindType(const corvane::DungonKindsDefine& kinds, bool hasAllWeapon) {
    auto type = static_cast<DungonType>(kinds.dungonType);
    if (type == DungonType::GunFactory && hasAllWeapon) type = DungonType::Bullet;
    return type;
}

template <class List, class Value>
bool Holds(const List& list, const Value& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The whole text must be one integer that fits 32 bits: "12" and "-5" pass, while "", "12a" and "
// 12" fail. The p == end test is what rejects "12a", because from_chars stops at the letter and
// still reports success.
bool ParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// The pieces of an "id:count" award text; false (with one log line for a piece that is not an
// integer) when it is to be skipped.
bool ParseAward(const std::string& text, int32_t& id, int32_t& count) {
    const size_t colon = text.find(':');
    // Exactly one colon is needed, and other texts are dropped without a log line: "7" and "7:5:1"
    // return here. "7:5" gives id 7 and count 5, while "7:" goes on and is logged for its empty
    // count.
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return false;
    if (!ParseInt(std::string_view(text).substr(0, colon), id) ||
        !ParseInt(std::string_view(text).substr(colon + 1), count)) {
        km::Log::Errorf("dungeon award '{}' is not id:count in whole numbers; skipped", text);
        return false;
    }
    return true;
}

}  // namespace

// ---- Cells ----

void DungonCell::CreateCell(int32_t kid, int32_t index, bool hasAllWeapon) {
    // The map list counts from 0 and info ids from 1, so index 0 becomes cell 1. Id, kind and
    // state are set before the table lookups and hold even if these find nothing.
    infoID = index + 1;
    state = DungonCellState::Other;
    kindID = kid;
    corvane::TableData* tables = Tables();
    if (!tables) return;
    if (const auto* info = tables->GetDungonInfoByID(infoID)) {
        rowNum = info->rowNum;
        linkCellIndex = info->openNumber;
        brokenCellIndex = info->brokenNumber;
        seeCellIndex = info->seeNumber;
        pos[0] = info->posX;
        pos[1] = info->posY;
        pos[2] = info->posZ;
    }
    if (const auto* kinds = tables->GetDungonKindsByID(kid)) {
        boxIndex = kinds->bossBox;
        dungonType = KindType(*kinds, hasAllWeapon);
    }
}

// Settles the type again before drawing a level, because weapon ownership may have changed since
// CreateCell. With an empty list levelID keeps its former value.
void DungonCell::RandomLevel() {
    corvane::TableData* tables = Tables();
    const auto* kinds = tables ? tables->GetDungonKindsByID(kindID) : nullptr;
    if (!kinds) return;
    dungonType = KindType(*kinds, Player::instance().IsOwnAllWeapon());
    const auto& levels = kinds->dungonLevels;
    if (levels.empty()) return;
    if (levels.size() == 1) {
        levelID = levels[0];
        return;
    }
    levelID =
        levels[static_cast<size_t>(corvane::UtilitySources::Range(0, static_cast<int32_t>(levels.size())))];
}

// ---- The map ----

void DungonManager::RefreshDungon() {
    Player& player = Player::instance();
    Player::WriteScope batch(player);
    dungonDict.clear();
    player.SetDungonRefreshTime(corvane::Utils::timestamp());
    player.SetDungonStandInfoID(1);
    const int32_t round = player.GetDungonRound();
    player.SetDungonRound(round + 1);
    // Uses the round from before the increment: round 0 leads to map 1 and round 9 to map 10. From
    // round 10 on, the map is drawn from 5 to 10, as Range leaves out its upper bound.
    player.SetDungonMapID(round <= 9 ? round + 1 : corvane::UtilitySources::Range(5, 11));
    player.ClearDungonPassedCells();
    player.ClearDungonBrokenCells();
    player.ResetDungonBullet();
    player.ResetDungonUsedGun();
    mSniperCount = 0;
    mShootgunCount = 0;
    player.ClearDungonCostSniperBulletCount();
    player.ClearDungonCostShootgunBulletCount();
    player.ClearDungonAdCount();
}

bool DungonManager::BuildDungon(bool refresh) {
    Player& player = Player::instance();
    if (refresh) {
        RefreshDungon();
    } else {
        player.SyncDungonOwnGun();
    }
    // Must be read after the refresh, which moves the stand to cell 1; an earlier read would mark
    // the old cell.
    const int32_t stand = player.GetDungonStandInfoID();
    const bool ownsAll = player.IsOwnAllWeapon();
    // A refresh has just emptied the map, so it is always rebuilt. Otherwise existing cells stay,
    // with their states and drawn levels.
    if (!dungonDict.empty()) return false;
    corvane::TableData* tables = Tables();
    const auto* map = tables ? tables->GetDungonMapByID(player.GetDungonMapID()) : nullptr;
    if (!map) return true;
    // The last entry is the final boss, so its id equals the list length. Entries of 0 or less are
    // gaps that still use up an id: content {3, 0, 7} makes cells 1 and 3, with final boss 3.
    mFinalBossInfoID = static_cast<int32_t>(map->mapContent.size());
    const auto& broken = player.GetDungonBrokenCells();
    const auto& passed = player.GetDungonPassedCells();
    DungonCell* standCell = nullptr;
    for (size_t i = 0; i < map->mapContent.size(); ++i) {
        const int32_t kind = map->mapContent[i];
        const auto infoID = static_cast<int32_t>(i + 1);
        if (kind <= 0 || Holds(broken, infoID)) continue;
        DungonCell cell;
        cell.CreateCell(kind, static_cast<int32_t>(i), ownsAll);
        if (cell.infoID == stand) cell.StandCell();
        cell.SetPassCell(passed);
        // std::map leaves its elements in place when others are inserted, so a standCell pointer
        // taken here stays valid for the rest of the loop.
        DungonCell& placed = dungonDict[cell.infoID] = std::move(cell);
        if (placed.state == DungonCellState::Stand) standCell = &placed;
    }
    if (standCell) {
        const std::vector<int32_t> links = standCell->linkCellIndex;
        const std::vector<int32_t> sights = standCell->seeCellIndex;
        // Links go first, so a cell in both lists is already Select and is skipped below. With
        // links {4, 5} and sights {5, 8}, cell 5 stays Select and 8 becomes CanSee if it was still
        // Other.
        SelectCells(links);
        for (int32_t id : sights) {
            auto it = dungonDict.find(id);
            if (it == dungonDict.end() || it->second.state != DungonCellState::Other) continue;
            it->second.state = DungonCellState::CanSee;
            it->second.RandomLevel();
        }
    }
    bgHeight = map->backgroundHeight;
    return true;
}

void DungonManager::SelectCells(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        auto it = dungonDict.find(id);
        if (it == dungonDict.end()) continue;
        it->second.state = DungonCellState::Select;
        it->second.RandomLevel();
    }
}

bool DungonManager::IsPassFinalBoss() const {
    return Holds(Player::instance().GetDungonPassedCells(), mFinalBossInfoID) && mFinalBossInfoID > 0;
}

DungonCell* DungonManager::RefreshDungonCellData(int32_t infoID, DungonCellState newState) {
    auto it = dungonDict.find(infoID);
    if (it == dungonDict.end()) return nullptr;
    DungonCell& cell = it->second;
    cell.state = newState;
    if (newState == DungonCellState::Select && DungonCell::IsBattle(cell.dungonType)) cell.RandomLevel();
    return &cell;
}

void DungonManager::RemoveBrokenCellData(int32_t brokenCellInfoID) {
    auto it = dungonDict.find(brokenCellInfoID);
    if (it == dungonDict.end()) return;
    // Pointers to this cell, such as one from RefreshDungonCellData, are invalid after the erase.
    // Storing the id makes BuildDungon leave the cell out of a later build.
    dungonDict.erase(it);
    Player::instance().SetDungonBrokenCells(brokenCellInfoID);
}

// ---- Finished cells ----

void DungonManager::FinishBulletCell(int32_t infoID) {
    Player& player = Player::instance();
    {
        // The inner block closes the write scope before RecordDungonProgress runs, so the record
        // is written before the report goes out. The other two Finish methods keep the same order.
        Player::WriteScope batch(player);
        player.ClearDungonOwnGun();
        player.SetDungonPassedCells(infoID);
        player.SetDungonStandInfoID(infoID);
    }
    RecordDungonProgress(infoID);
}

void DungonManager::FinishGunFactoryCell(int32_t weaponID, int32_t infoID) {
    Player& player = Player::instance();
    {
        Player::WriteScope batch(player);
        // The value counts bullets used, not bullets left, so 0 gives the chosen gun its full 10.
        player.SetDungonBullet(weaponID, 0);
        player.SetDungonPassedCells(infoID);
        player.SetDungonStandInfoID(infoID);
    }
    RecordDungonProgress(infoID);
}

void DungonManager::FinishBattleLevelCell(int32_t infoID) {
    Player& player = Player::instance();
    {
        Player::WriteScope batch(player);
        player.SetDungonPassedCells(infoID);
        player.SetDungonStandInfoID(infoID);
    }
    RecordDungonProgress(infoID);
}

void DungonManager::RecordDungonProgress(int32_t infoID) {
    corvane::TableData* tables = Tables();
    const auto* info = tables ? tables->GetDungonInfoByID(infoID) : nullptr;
    const int32_t rowNum = info ? info->rowNum : 0;
    GetWeaponCount();
    Player& player = Player::instance();
    GMSExt::OnPassDungeonLevel(rowNum, player.GetDungonRound(), mSniperCount, mShootgunCount,
                               player.GetDungonCostSniperBulletCount(),
                               player.GetDungonCostShootgunBulletCount(), player.DungonAdCount());
}

void DungonManager::GetWeaponCount() {
    corvane::TableData* tables = Tables();
    if (!tables) return;
    for (const auto& gun : Player::instance().Info().dungonbullets()) {
        const auto* row = tables->GetWeaponByid(gun.key());
        if (!row) continue;
        if (row->weaponType == 2) {
            ++mShootgunCount;
        } else {
            ++mSniperCount;
        }
    }
}

// ---- Bullets ----

bool DungonManager::IsEmptyBullet() const {
    // One gun with fewer than 10 used bullets settles the answer: used counts 10 and 7 give false,
    // 10 and 10 give true.
    for (const auto& gun : Player::instance().Info().dungonbullets())
        if (DungonBulletPerGun - gun.value() > 0) return false;
    return true;
}

int32_t DungonManager::BulletsLeft(int32_t weaponID) {
    return std::clamp(DungonBulletPerGun - Player::instance().GetDungonBullet(weaponID), 0,
                      DungonBulletPerGun);
}

// ---- Gun-factory offer ----

std::vector<const corvane::WeaponDefine*> DungonManager::GetRewardWeapons(int32_t cellInfoID) {
    Player& player = Player::instance();
    const std::string stored = player.GetGunFactoryContents(cellInfoID);
    if (!stored.empty()) {
        auto offer = PreRewardWeapons(stored);
        // A stored offer is spent once its weapons are all owned or no longer in the table; then a
        // new roll overwrites it. Until that point, asking again for the same cell brings back the
        // stored weapons without a draw.
        if (!offer.empty()) return offer;
    }
    auto offer = RandomRewardWeapons();
    player.SetGunFactoryContents(cellInfoID, RecordRewardWeapons(offer));
    return offer;
}

std::vector<const corvane::WeaponDefine*> DungonManager::PreRewardWeapons(const std::string& text) const {
    std::vector<const corvane::WeaponDefine*> out;
    corvane::TableData* tables = Tables();
    if (!tables) return out;
    const Player& player = Player::instance();
    size_t start = 0;
    // For "12:7" the pieces start at 0 and 3; start then becomes 5, past the size of 4, and the
    // loop ends. A start equal to the size is still visited, so a trailing colon yields an empty
    // piece, which is logged and skipped.
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view piece(text.data() + start, end - start);
        int32_t id = 0;
        if (!ParseInt(piece, id)) {
            km::Log::Errorf("gun-factory offer '{}': '{}' is not a weapon id; skipped", text, piece);
        } else if (!player.IsOwnWeapon(id)) {
            if (const auto* row = tables->GetWeaponByid(id)) out.push_back(row);
        }
        start = end + 1;
    }
    return out;
}

std::vector<const corvane::WeaponDefine*> DungonManager::RandomRewardWeapons() const {
    std::vector<const corvane::WeaponDefine*> offer;
    corvane::TableData* tables = Tables();
    if (!tables) return offer;
    const Player& player = Player::instance();
    std::vector<const corvane::WeaponDefine*> rifles, shotguns;
    for (const auto& e : player.Info().weapons()) {
        const auto* row = tables->GetWeaponByid(e.key());
        if (!row || row->isCommon <= 0) continue;
        bool isGun = false;
        for (const auto& gun : player.Info().dungonbullets())
            if (gun.key() == row->id) isGun = true;
        if (isGun) continue;
        if (row->weaponType == 0) rifles.push_back(row);
        if (row->weaponType == 2) shotguns.push_back(row);
    }
    // Draws rows and drops repeats until the offer holds `until` weapons in total, counting those
    // already in it. The loop ends only when `from` has enough different rows, so the callers cap
    // `until` by the list size.
    auto pick = [&offer](const std::vector<const corvane::WeaponDefine*>& from, size_t until) {
        while (offer.size() < until) {
            const auto* w = from[static_cast<size_t>(
                corvane::UtilitySources::Range(0, static_cast<int32_t>(from.size())))];
            if (!Holds(offer, w)) offer.push_back(w);
        }
    };
    const int32_t a = std::min<int32_t>(static_cast<int32_t>(rifles.size()), DungonGunFactoryPerKind);
    if (a > 0) pick(rifles, static_cast<size_t>(a));
    if (!shotguns.empty()) {
        // Shotguns get the places the rifles left, but no more than 2. With 1 rifle and 5
        // shotguns, a is 1, min(5, 3) is 3, b is clamped to 2, and the offer ends with 3 weapons.
        const int32_t b =
            std::clamp(std::min<int32_t>(static_cast<int32_t>(shotguns.size()), DungonGunFactoryCount - a), 0,
                       DungonGunFactoryPerKind);
        pick(shotguns, static_cast<size_t>(a + b));
    }
    return offer;
}

std::string DungonManager::RecordRewardWeapons(const std::vector<const corvane::WeaponDefine*>& list) {
    std::string text;
    for (const auto* w : list) {
        if (!text.empty()) text += ':';
        text += std::to_string(w->id);
    }
    return text;
}

// ---- Boss award ----

std::optional<BossAward> DungonManager::GenerateBossAward(int32_t bossCellInfoID) {
    auto it = dungonDict.find(bossCellInfoID);
    if (it == dungonDict.end() || !DungonCell::IsBoss(it->second.dungonType)) return std::nullopt;
    corvane::TableData* tables = Tables();
    const auto* kinds = tables ? tables->GetDungonKindsByID(it->second.kindID) : nullptr;
    if (!kinds) {
        km::Log::Errorf("boss cell {} has no DungonKinds row {}; no award", bossCellInfoID,
                        it->second.kindID);
        return std::nullopt;
    }
    BossAward award;
    if (kinds->talentAward > 0) award.talentNum = kinds->talentAward;
    // Granted whatever the two rolls give. Each roll adds the same sum again when its list has
    // entries but none can be used: a fixed award of 100 becomes 300 if both run out. An empty
    // list adds nothing.
    award.gold += kinds->fixedGoldAward;
    RandomEquipAward(*kinds, award);
    RandomWeaponAward(*kinds, award);
    return award;
}

void DungonManager::RandomEquipAward(const corvane::DungonKindsDefine& kinds, BossAward& award) const {
    if (kinds.equipAwards.empty()) return;
    std::vector<std::pair<int32_t, int32_t>> candidates;
    for (const std::string& text : kinds.equipAwards) {
        int32_t id = 0, count = 0;
        if (!ParseAward(text, id, count)) continue;
        bool seen = false;
        for (const auto& c : candidates)
            seen = seen || c.first == id;
        // The first entry of an id wins, so a repeated id neither raises its chance nor changes
        // its count.
        if (!seen && !IsEquipFull(id)) candidates.emplace_back(id, count);
    }
    if (candidates.empty()) {
        award.gold += kinds.fixedGoldAward;
        return;
    }
    const auto& pick = candidates[static_cast<size_t>(
        corvane::UtilitySources::Range(0, static_cast<int32_t>(candidates.size())))];
    award.equipFragmentID = pick.first;
    award.equipFragmentCount = pick.second;
}

void DungonManager::RandomWeaponAward(const corvane::DungonKindsDefine& kinds, BossAward& award) const {
    if (kinds.gunAwards.empty()) return;
    const Player& player = Player::instance();
    std::vector<std::pair<int32_t, int32_t>> candidates;
    for (const std::string& text : kinds.gunAwards) {
        int32_t id = 0, count = 0;
        if (!ParseAward(text, id, count)) continue;
        bool seen = false;
        for (const auto& c : candidates)
            seen = seen || c.first == id;
        if (!seen && !player.IsOwnWeapon(id)) candidates.emplace_back(id, count);
    }
    if (candidates.empty()) {
        award.gold += kinds.fixedGoldAward;
        return;
    }
    const auto& pick = candidates[static_cast<size_t>(
        corvane::UtilitySources::Range(0, static_cast<int32_t>(candidates.size())))];
    award.weaponFragmentID = pick.first;
    award.weaponFragmentCount = pick.second;
}

bool DungonManager::IsEquipFull(int32_t equipID) const {
    corvane::TableData* tables = Tables();
    const auto* row = tables ? tables->GetMateEquipmentByID(equipID) : nullptr;
    return row && Player::instance().GetEquipmentFragments(equipID) == row->maxFragmentCount;
}

bool DungonManager::AddWeaponFragment(int32_t weaponID, int32_t fragment) {
    // A BossAward without a weapon holds 0 in both fields and is turned away here without a log
    // line.
    if (weaponID <= 0 || fragment <= 0) return false;
    corvane::TableData* tables = Tables();
    const auto* row = tables ? tables->GetWeaponByid(weaponID) : nullptr;
    if (!row) {
        km::Log::Errorf("AddWeaponFragment: no Weapon row {}; nothing added", weaponID);
        return false;
    }
    Player& player = Player::instance();
    Player::WriteScope batch(player);
    int32_t total = fragment + player.GetFragmentCounts(weaponID);
    bool owned = false;
    // With a maximum of 30, 25 held and 10 added, the total is 35: the weapon becomes owned and 5
    // fragments remain. One maximum is taken off per call, so a larger grant leaves the rest as
    // fragments.
    if (total >= row->maxFragmentCount) {
        player.SetWeaponOwn(weaponID);
        total -= row->maxFragmentCount;
        owned = true;
    }
    player.SetFragmentCounts(weaponID, total);
    return owned;
}
