#pragma once
// WeaponExhibitionData: where a weapon's model stands on a screen that shows it: its local
// position, rotation (Euler degrees) and scale, per screen kind (the practice hub's carousel or
// its bought-weapon panel). Only the practice machine guns 101 and 102 have entries so far; any
// other weapon logs "Model data error:weaponId:<id>" and gives none.

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

enum class ExhibitionModelType : int32_t { MainPanelExhibition = 0, MainPanelBuy = 1 };

struct ExhibitionModelData {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

class WeaponExhibitionData {
public:
    static std::optional<ExhibitionModelData> GetModelData(int32_t weaponId, ExhibitionModelType type);
};
