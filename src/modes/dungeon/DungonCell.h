#pragma once
// DungonCell: one cell of the dungeon map of the current period, made from a non-empty slot of
// the map row. Its kind comes from the DungonKinds row of the slot's value, its place and its
// lists (the cells it opens, breaks and shows when the player stands on it) from the DungonInfo
// row of its info id (slot index + 1). A missing row leaves the matching fields at 0 or empty.

#include <cstdint>
#include <vector>

// A cell's kind. Battle kinds: Sniper, Shotgun, BossSniper, BossShootgun; boss kinds: the last two.
enum class DungonType : int32_t {
    None = 0,  // no kinds row
    Sniper = 1,
    Shotgun = 2,
    GunFactory = 3,
    Bullet = 4,
    BossSniper = 5,
    BossShootgun = 6,
    Born = 7,
};

enum class DungonCellState : int32_t { Passed = 0, Stand = 1, Select = 2, CanSee = 3, Other = 4 };

struct DungonCell {
    int32_t kindID = 0;
    int32_t infoID = 0;
    DungonCellState state = DungonCellState::Other;
    DungonType dungonType = DungonType::None;
    int32_t levelID = 0;  // 0 until a level is chosen
    float pos[3] = {0, 0, 0};
    // The info row's lists (copies: the table set may be replaced while the map lives).
    std::vector<int32_t> linkCellIndex;
    std::vector<int32_t> brokenCellIndex;
    std::vector<int32_t> seeCellIndex;
    int32_t boxIndex = 0;
    int32_t rowNum = 0;

    // Fills the cell from slot `index` holding kind `kid`; a gun factory reads as a bullet cell
    // when the player owns every weapon.
    void CreateCell(int32_t kid, int32_t index, bool hasAllWeapon);
    // Marks the cell as the one the player stands on.
    void StandCell() { state = DungonCellState::Stand; }
    // Reads the kind again (ownership as of now) and picks one of the kind's levels at random.
    void RandomLevel();
    // Passed when the info id is among `passed` and the cell is not the stand cell.
    template <class List>
    void SetPassCell(const List& passed) {
        if (state == DungonCellState::Stand) return;
        for (int32_t id : passed)
            if (id == infoID) {
                state = DungonCellState::Passed;
                return;
            }
    }

    static bool IsBattle(DungonType t) {
        return t == DungonType::Sniper || t == DungonType::Shotgun || IsBoss(t);
    }
    static bool IsBoss(DungonType t) { return t == DungonType::BossSniper || t == DungonType::BossShootgun; }
};
