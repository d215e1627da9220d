#pragma once
// The player's A/B group and the feature switches read from it.
//
// The group table is fixed for the build (one group: 8 "VERSION_08", metas 1 2 7 11, 100 %).
// Start-up settles the group (stored per app version under CONTRAST_TEST_KEY) and calls Init,
// which selects the group's metas; every meta-based switch reads false until then. Main thread.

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

    // The group table, in order.
    static const std::vector<ContrastTestItem>& Groups();
    // The preference key of the player's group: the app's version text + "_contrast_test".
    static std::string CONTRAST_TEST_KEY();

    static bool ValidateGroupId(int groupId);
    // Draws 0..99 from the shared random source and walks the table subtracting percents.
    static int RandomGroupId();
    // Selects the group's metas; an unknown id logs one line and selects nothing.
    static void Init(int testGroupId);
    // The selected group's id (-1 before Init).
    static int GroupId();

    // The selected group's metas (empty until a group is selected).
    static const std::vector<int>& Metas();
    static void SetMetas(std::vector<int> metas);
    static bool Has(int meta);

    static bool noSistance();
    static bool overwriteCfg() { return Has(OVERWRITE_CFG); }
    static bool OpenWind() { return Has(OPEN_WIND); }
    static bool AddGameMate() { return Has(ADD_GAMEMATE); }
    static bool weaponAwardIn10_90() { return Has(ADD_GAMEMATE); }
    // The ad facade's switch: true before Init, then Has(AD).
    static bool AdEnable();
};
