/*
 * Holds the scene names as compile-time constants and tells the field scenes from the others by
 * looking a name up in a fixed list.
 */
#pragma once
// The game's scene names.

#include <array>
#include <string_view>

class SceneName {
public:
    static constexpr const char* SplashScene = "Splash";
    static constexpr const char* GameScene = "Game";
    static constexpr const char* Game_MateScene = "Game_Mate";
    static constexpr const char* ShootScene = "Shoot";
    static constexpr const char* RecScene = "Rec";

    // The field scenes, in order.
    static constexpr std::array<const char*, 18> ShootFields{"Bake_Garage",
                                                             "Bake_Harbour",
                                                             "Bake_Military",
                                                             "Bake_OutFactory_Daylight",
                                                             "Bake_OutFactory_night",
                                                             "Bake_Factory_Drop",
                                                             "Bake_Military2",
                                                             "Bake_Garage_Variety",
                                                             "Bake_Cangku",
                                                             "Bake_Dust2",
                                                             "Bake_TropicIsland2",
                                                             "Bake_factory",
                                                             "Bake_ChemicalFactory",
                                                             "Bake_FactoryBridge",
                                                             "Bake_FactoryWarehouse",
                                                             "Bake_DesertGhostTown_1",
                                                             "Bake_DesertGhostTown_2",
                                                             "Bake_DesertGhostTown_3"};

    // Matches the whole name, case included: "Bake_Dust2" is true, while "bake_dust2", the empty
    // name and ShootScene's own "Shoot" are false, since only ShootFields counts.
    static bool isShootingScene(std::string_view name) {
        // The comparison is by characters, not by pointer, because name is a string_view. Keep the
        // array size equal to the number of names: a larger size leaves null entries at the end,
        // and comparing with a null pointer is undefined behaviour. A smaller one does not
        // compile.
        for (const char* f : ShootFields)
            if (name == f) return true;
        return false;
    }
};
