#pragma once
// What a shot ends on: the material (from the collider's tag) and the kind of object (from the
// collider's layer name). The member names are the tag and layer texts of the scene data.

#include <array>
#include <string_view>

enum class EnvMaterials : int {
    None = 0,
    grass = 1,
    rock = 2,
    wood = 3,
    wood_medium = 4,
    wood_big = 5,
    metal = 6,
    concrete = 7,
    sand = 8,
    cloth = 9,
    brick = 10,
    miss = 11,
    Zombie_Fire = 12,
    Max = 13,
};

// Names of EnvMaterials by value, None .. Max.
inline constexpr std::array<std::string_view, 14> kEnvMaterialNames = {
    "None",     "grass", "rock",  "wood",  "wood_medium", "wood_big",    "metal",
    "concrete", "sand",  "cloth", "brick", "miss",        "Zombie_Fire", "Max"};

enum class HitObjectType : int { None = 0, Ground = 1, Wall = 2, Target = 3, Max = 4 };

// Names of HitObjectType by value, None .. Max.
inline constexpr std::array<std::string_view, 5> kHitObjectTypeNames = {"None", "Ground", "Wall", "Target",
                                                                        "Max"};
