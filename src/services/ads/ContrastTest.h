#pragma once
// The player's A/B group and the feature switches read from it.
//
// The group table is fixed for the build (one group: 8 "VERSION_08", metas 1 2 7 11, 100 %).
// Start-up settles the group (stored per app version under CONTRAST_TEST_KEY) and calls Init,
// which selects the group's metas (the group's own list) and sets the ad facade's
// AdManager::AdEnable and the stored noSistance; every meta-based switch reads false until then.
// Tests may replace the table (SetGroups); the reset restores the build's table. Main thread.

#include <string>
#include <vector>

struct ContrastTestItem {
    int id = 0;
    std::string name;
    std::vector<int> metas;
    int percent = 0;
};

class ContrastTest {
public:
    // Meta numbers.
    static constexpr int AD = 1;
    static constexpr int NO_RESISTANCE = 2;
    static constexpr int OVERWRITE_CFG = 3;
    static constexpr int CS_WEAPON_AWARD_10_90 = 4;
    static constexpr int LIMIT_BULLETS = 5;
    static constexpr int OPEN_WIND = 6;
    static constexpr int ADD_GAMEMATE = 7;
    static constexpr int OPEN_TREASURE_BOX = 8;
    static constexpr int ADD_DUNGEON_EXPEDITION = 9;
    static constexpr int PHYSIC_PLAY = 10;
    static constexpr int ARCHERY_NEW_UI = 11;

    // Fixed switches of this build: off, nothing turns them on.
    static constexpr bool fastShooting = false;
    static constexpr bool crossHairShoot = false;
    static constexpr bool touchBtnShoot = false;
    static constexpr bool hengTouchBtnShoot = false;
    static constexpr bool autoShoot = false;
    static constexpr bool touchScreenShoot = false;
    static constexpr bool persistentBanner = false;
    static constexpr bool IsRemoveCurrency = false;
    static constexpr bool level20OpenCS = false;
    static constexpr bool level30OpenCS = false;

    // The group table, in order.
    static const std::vector<ContrastTestItem>& Groups();
    static void SetGroups(std::vector<ContrastTestItem> groups);
    // The name of the first group with that id; empty for an id the table does not hold.
    static std::string GetGroupName(int contrastGroupId);
    // The table's ids, names and size, in table order.
    static std::vector<int> testGroupIds();
    static std::vector<std::string> testGroupNames();
    static int testGroupCount();
    // The preference key of the player's group: the app's version text + "_contrast_test".
    static std::string CONTRAST_TEST_KEY();

    static bool ValidateGroupId(int groupId);
    // Draws 0..99 from the shared random source and picks with GroupIdForDraw.
    static int RandomGroupId();
    // Walks the table subtracting percents from `draw`; the first group where it reaches 0 or
    // less (so a draw of 0 takes the first group), else the last group.
    static int GroupIdForDraw(int draw);
    // Selects the group's metas; an unknown id logs one line and selects nothing.
    static void Init(int testGroupId);
    // The selected group's id (-1 before Init).
    static int GroupId();

    // The selected group's metas (empty until a group is selected).
    static const std::vector<int>& Metas();
    static void SetMetas(std::vector<int> metas);
    static bool Has(int meta);

    // Stored at Init from Has(NO_RESISTANCE).
    static bool noSistance();
    // Stored flag; nothing sets it.
    static bool fixedSistance() { return false; }
    static bool overwriteCfg() { return Has(OVERWRITE_CFG); }
    static bool IsLimitBullet() { return Has(LIMIT_BULLETS); }
    static bool OpenWind() { return Has(OPEN_WIND); }
    static bool AddGameMate() { return Has(ADD_GAMEMATE); }
    // Both follow the mate meta, not their own numbers.
    static bool openTreasureBox() { return Has(ADD_GAMEMATE); }
    static bool weaponAwardIn10_90() { return Has(ADD_GAMEMATE); }
    static bool AddDungeonExpedition() { return Has(ADD_DUNGEON_EXPEDITION); }
    static bool IsPhysicPlay() { return Has(PHYSIC_PLAY); }
    // On in a fruit-collection level, else Has(ARCHERY_NEW_UI).
    static bool ArcheryNewCrown();
    static constexpr bool insertGatlin = false;
    static constexpr bool isHttpGMS = false;
};
