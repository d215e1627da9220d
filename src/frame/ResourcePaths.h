#pragma once
// Every built-in resource path the code names, in one place. content/resource-paths.json holds
// the same list for the content checker, which reports each path the content lacks; a test
// keeps the two equal. Add a path here and there together.
//
// Paths built from table fields are listed as patterns: "{Table.field}" stands for the field's
// value in each row of the table (rows with an empty value name no resource).

#include <string_view>

namespace ResourcePaths {

// The error panel start-up shows when the install or the table load failed.
inline constexpr std::string_view RoomIsFullRoot = "UnPack/RoomIsFullRoot";

inline constexpr std::string_view kPaths[] = {RoomIsFullRoot};

struct TablePath {
    std::string_view pattern;
    std::string_view table;
    std::string_view field;
};

// Equipment templates (the equipment loader's folders).
inline constexpr TablePath kTablePaths[] = {
    {"Prefabs/Arm/{Arm.prefabName}", "Arm", "prefabName"},
    {"Prefabs/Weapon/{WeaponRes.prefabName}", "WeaponRes", "prefabName"},
    {"Prefabs/Arrow/{Arrow.prefabName}", "Arrow", "prefabName"},
    {"Prefabs/Crosshairs/{Weapon.crosshair}", "Weapon", "crosshair"},
    {"Prefabs/{Weapon.srcName}", "Weapon", "srcName"},
};

}  // namespace ResourcePaths
