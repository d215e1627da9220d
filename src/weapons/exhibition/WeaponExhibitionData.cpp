#include "weapons/exhibition/WeaponExhibitionData.h"

#include "engine/core/Log.h"

namespace {

struct Entry {
    int32_t weaponId;
    ExhibitionModelType type;
    ExhibitionModelData data;
};

constexpr Entry kEntries[] = {
    {101,
     ExhibitionModelType::MainPanelExhibition,
     {{0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {0.9f, 0.9f, 0.9f}}},
    {101, ExhibitionModelType::MainPanelBuy, {{0.0f, 0.05f, 0.5f}, {0.0f, 120.0f, 0.0f}, {1.2f, 1.2f, 1.2f}}},
    {102,
     ExhibitionModelType::MainPanelExhibition,
     {{0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {0.85f, 0.85f, 0.85f}}},
    {102, ExhibitionModelType::MainPanelBuy, {{0.0f, 0.05f, 0.5f}, {0.0f, 120.0f, 0.0f}, {1.1f, 1.1f, 1.1f}}},
};

}  // namespace

std::optional<ExhibitionModelData> WeaponExhibitionData::GetModelData(int32_t weaponId,
                                                                      ExhibitionModelType type) {
    for (const Entry& e : kEntries)
        if (e.weaponId == weaponId && e.type == type) return e.data;
    km::Log::Errorf("Model data error:weaponId:{}", weaponId);
    return std::nullopt;
}
