#pragma once
// TargetResource: what a TargetData row's ResourceName names: the target template, a character
// override controller and the character's animation type.
//
//   plain name "ring"             template "Prefabs/Targets/ring", no override, type 0
//   "Woman#Over#2"                template "Prefabs/Targets/Woman", override "Over", type 2
//                                 (three parts, the first "#" not at the start; a type that
//                                 does not read as an integer is 0; an override of "none" or ""
//                                 is none)
//   any other name with "#"       used whole as the template name, no override, type 0
//
// With the companion switch on (ContrastTest::AddGameMate), only a three-part name whose first
// part is "Woman_Warrior" is split, and its template is the figure of the player's selected mate
// (the GameMate row's resourceName); any other three-part name is used whole. When the tables
// lack that mate's row (no mate chosen yet), one warning is logged and the first mate's figure is
// used (the figure's own template, the first part, when the table has no mate), so the level keeps
// its figure and what is mounted on it.

#include <cstdint>
#include <string>
#include <string_view>

struct TargetResource {
    static constexpr std::string_view kTemplateFolder = "Prefabs/Targets/";
    static constexpr std::string_view kOverrideFolder = "Animators/";

    std::string templatePath;
    // Empty for none.
    std::string overrideName;
    int32_t animType = 0;

    static TargetResource Resolve(std::string_view resourceName);
};
