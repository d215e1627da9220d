#pragma once
// WeaponExhibitionData: where a weapon's model stands on the practice hub: its position,
// rotation (Euler degrees) and scale, per screen kind: the hub's carousel (MainPanelExhibition,
// applied as local scale) and its purchase pop-up (MainPanelBuy, applied as world position,
// local rotation and local scale).
//
// The tables are made on first use, their factors read from UIManager::isHorizontalVersion:
// ratio_35 and ratio_42 are 0.7 and 0.8 in the horizontal layout and 1 otherwise, ratio_41 is
// 0.9 in both (ratio_40 is kept, 0.7 horizontal, but no entry takes it).
//   carousel:  ids 40, 41, 43, 44, 45, 47, 42, 46, 35, 48, 49 at (1, 1, 1), no turn, scale 1;
//   purchase:  ids 35, 40 to 49 at (320, 568, 98) (y 567.97 horizontal), no turn, scale 1 times
//              ratio_35 (35), 1 (40), ratio_41 (41) or ratio_42 (42 to 49).
// The practice machine guns of this game's table, 101 and 102, have entries of their own in
// both. A missing id or an unknown kind writes "Model data error:weaponId:<id>::<kind>" to the
// error log and gives three zero vectors (a zero scale). Reset forgets the tables (a test's reset
// does too).

#include <cstdint>
#include <map>
#include <string>

#include <glm/vec3.hpp>

enum class ExhibitionModelType : int32_t { MainPanelExhibition = 0, MainPanelBuy = 1 };

// "MainPanelExhibition", "MainPanelBuy", or the number of another value.
std::string ExhibitionModelTypeName(ExhibitionModelType type);

class WeaponExhibitionData {
public:
    struct ModelData {
        glm::vec3 postion{0.0f};
        glm::vec3 rotation{0.0f};
        glm::vec3 scale{0.0f};
    };

    static float ratio_35();
    static float ratio_40();
    static float ratio_41();
    static float ratio_42();
    static const std::map<int32_t, ModelData>& mainExhibition();
    static const std::map<int32_t, ModelData>& mainByExhibition();

    static ModelData GetModelData(int32_t weaponId, ExhibitionModelType type);
    static void Reset();
};
