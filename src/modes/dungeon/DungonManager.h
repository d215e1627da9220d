#pragma once
// DungonManager: the dungeon expedition's model. A map of cells renewed every 48 hours; the player
// stands on one cell and moves to selectable cells next to it (battles, a bullet refill, a gun
// factory, bosses). Every dungeon gun has a budget of 10 bullets per refill.
//
// All lasting state lives in the player record (Player: period start, round, map, stand, passed
// and broken cells, the guns and their used bullets, gun-factory offers, counters). The manager
// keeps only the cells of the current period in memory: built on the first opening of the map in
// a process (or after a renewal) and kept; a rebuilt map shows only the stand cell's links and
// sights. Each operation that changes several stored values writes the record once, at its end,
// so a crash leaves either the old state or the new one.
//
// The map screen decides when to renew (RefreshDungon) and applies moves; the battle reads
// IsDungon and the bullet budget. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/core/Singleton.h"
#include "modes/dungeon/DungonCell.h"

namespace corvane {
struct DungonKindsDefine;
struct WeaponDefine;
}  // namespace corvane

// What a won boss cell grants (all 0 when made).
struct BossAward {
    int32_t weaponFragmentID = 0;
    int32_t weaponFragmentCount = 0;
    int32_t equipFragmentID = 0;
    int32_t equipFragmentCount = 0;
    int32_t talentNum = 0;
    int32_t gold = 0;
};

class DungonManager : public Singleton<DungonManager> {
public:
    static constexpr int32_t DungonInitBulletCount = 5;      // projectiles of a dungeon battle
    static constexpr int32_t DungonGunFactoryShowCount = 4;  // most offers a gun factory shows
    static constexpr int32_t DungonRefreshTime = 172800;     // a period, in seconds (48 hours)
    static constexpr int32_t DungonBulletPerGun = 10;        // bullet budget of a dungeon gun
    static constexpr int32_t DungonGunFactoryCount = 4;      // offers of one gun-factory roll
    static constexpr int32_t DungonGunFactoryPerKind = 2;    // most offers of one weapon family

    static DungonManager& GetInstance() { return Instance(); }

    // Set when a dungeon battle starts; cleared by the menu when it opens the map again.
    bool IsDungon = false;
    int32_t bgHeight = 0;
    int32_t mFinalBossInfoID = 0;
    int32_t mSniperCount = 0;
    int32_t mShootgunCount = 0;

    // ---- The map ----
    // The live cells by info id.
    std::map<int32_t, DungonCell>& GetDungonDict() { return dungonDict; }
    // Renews the period first when `refresh`, else adds owned weapons as new guns; then builds the
    // cells when there are none. False when cells existed (nothing built), else true (also for a
    // missing map row).
    bool BuildDungon(bool refresh);
    // Starts a new period: round + 1, its map, stand 1, the owned weapons as guns at 0 used.
    void RefreshDungon();
    bool IsPassFinalBoss() const;
    // Sets the state of a cell on the map; a battle cell that becomes Select gets a new level.
    // Null when the id is not on the map.
    DungonCell* RefreshDungonCellData(int32_t infoID, DungonCellState newState);
    // Removes the cell from the map and stores it as broken (nothing when it is not on the map).
    void RemoveBrokenCellData(int32_t brokenCellInfoID);

    // ---- Finished cells (each writes the record once, then sends the progress report) ----
    void FinishBulletCell(int32_t infoID);
    void FinishGunFactoryCell(int32_t weaponID, int32_t infoID);
    void FinishBattleLevelCell(int32_t infoID);
    void RecordDungonProgress(int32_t infoID);
    // Adds the dungeon guns of each family to mSniperCount and mShootgunCount.
    void GetWeaponCount();

    // ---- Bullets ----
    // True when no dungeon gun has a bullet left (also with no guns at all).
    bool IsEmptyBullet() const;
    // Bullets left of a gun: 10 minus its used count, within 0..10 (no entry: 0 used).
    static int32_t BulletsLeft(int32_t weaponID);

    // ---- Gun-factory offer, boss award, weapon fragments ----
    // The weapons a gun factory offers: the stored offer while it still yields weapons the player
    // does not own, else a new roll, stored.
    std::vector<const corvane::WeaponDefine*> GetRewardWeapons(int32_t cellInfoID);
    // The stored offer's weapons that exist and are not owned, in order.
    std::vector<const corvane::WeaponDefine*> PreRewardWeapons(const std::string& text) const;
    // Up to 2 common rifles and then up to 2 common shotguns that are not dungeon guns yet.
    std::vector<const corvane::WeaponDefine*> RandomRewardWeapons() const;
    // The offer's ids joined by ':'.
    static std::string RecordRewardWeapons(const std::vector<const corvane::WeaponDefine*>& list);
    // The award of a won boss cell; none when the id is not on the map or not a boss kind.
    std::optional<BossAward> GenerateBossAward(int32_t bossCellInfoID);
    void RandomEquipAward(const corvane::DungonKindsDefine& kinds, BossAward& award) const;
    void RandomWeaponAward(const corvane::DungonKindsDefine& kinds, BossAward& award) const;
    // The equipment's fragments reached its row's maximum (a missing row: not full).
    bool IsEquipFull(int32_t equipID) const;
    // Adds fragments; owns the weapon (keeping the surplus) once they reach its maximum.
    bool AddWeaponFragment(int32_t weaponID, int32_t fragment);

    // Mode events on the game's messenger (sent by the panels, heard by the map screen).
    static constexpr const char* REFRESH_DUNGON_CELL = "REFRESH_DUNGON_CELL";
    static constexpr const char* REFRESH_DUNGON_OWN_BULLETS = "REFRESH_DUNGON_OWN_BULLETS";
    static constexpr const char* ADD_DUNGON_OWN_GUN = "ADD_DUNGON_OWN_GUN";

private:
    friend class Singleton<DungonManager>;
    DungonManager() = default;

    // Cells on the map of `ids` become Select (with a new level), whatever their state.
    void SelectCells(const std::vector<int32_t>& ids);

    std::map<int32_t, DungonCell> dungonDict;
};
