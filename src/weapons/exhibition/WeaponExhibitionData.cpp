/*
 * Builds two id-keyed tables of model placement on first use and answers lookups from them. The
 * accessors all go through Made, which fills the shared Slot once and hands back the same tables
 * until Reset empties it. The layout flag is read only while building, so a change of layout shows
 * only after a reset. GetModelData picks a table by screen kind and returns a copy of the entry,
 * or a zeroed one after logging an error.
 */
#include "weapons/exhibition/WeaponExhibitionData.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "ui/UIManager.h"

namespace {

using ModelData = WeaponExhibitionData::ModelData;
using Table = std::map<int32_t, ModelData>;

struct Tables {
    float ratio_35 = 1.0f;
    float ratio_40 = 1.0f;
    float ratio_41 = 0.9f;
    float ratio_42 = 1.0f;
    Table mainExhibition;
    Table mainByExhibition;
};

// The holder is a function-local static, so it is constructed on the first call and does not
// depend on static initialisation order. A null pointer inside it means the tables have yet to be
// built.
std::unique_ptr<Tables>& Slot() {
    static km::Resettable<std::unique_ptr<Tables>> tables("WeaponExhibitionData", km::ResetLayer::Game);
    return *tables;
}

// References handed out from here point into the slot's object, so they must not be kept across a
// Reset. The test and the fill take no lock.
const Tables& Made() {
    std::unique_ptr<Tables>& slot = Slot();
    if (slot) return *slot;
    slot = std::make_unique<Tables>();
    Tables& t = *slot;
    const bool horizontal = UIManager::isHorizontalVersion;
    t.ratio_35 = horizontal ? 0.7f : 1.0f;
    t.ratio_40 = horizontal ? 0.7f : 1.0f;
    t.ratio_42 = horizontal ? 0.8f : 1.0f;

    for (const int32_t id : {40, 41, 43, 44, 45, 47, 42, 46, 35, 48, 49})
        t.mainExhibition[id] = {glm::vec3(1.0f), glm::vec3(0.0f), glm::vec3(1.0f)};
    const glm::vec3 buyAt{320.0f, horizontal ? 567.97f : 568.0f, 98.0f};
    for (const int32_t id : {35, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) {
        // In the horizontal layout id 35 gets 0.7, 41 gets 0.9 and 44 falls through to ratio_42
        // for 0.8, while 40 stays at 1.
        const float factor = id == 35 ? t.ratio_35 : id == 40 ? 1.0f : id == 41 ? t.ratio_41 : t.ratio_42;
        t.mainByExhibition[id] = {buyAt, glm::vec3(0.0f), glm::vec3(factor)};
    }

    // The practice machine guns of this game's Weapon table.
    t.mainExhibition[101] = {glm::vec3(0.0f), {0.0f, 90.0f, 0.0f}, glm::vec3(0.9f)};
    t.mainExhibition[102] = {glm::vec3(0.0f), {0.0f, 90.0f, 0.0f}, glm::vec3(0.85f)};
    t.mainByExhibition[101] = {{0.0f, 0.05f, 0.5f}, {0.0f, 120.0f, 0.0f}, glm::vec3(1.2f)};
    t.mainByExhibition[102] = {{0.0f, 0.05f, 0.5f}, {0.0f, 120.0f, 0.0f}, glm::vec3(1.1f)};
    return t;
}

}  // namespace

std::string ExhibitionModelTypeName(ExhibitionModelType type) {
    switch (type) {
        case ExhibitionModelType::MainPanelExhibition:
            return "MainPanelExhibition";
        case ExhibitionModelType::MainPanelBuy:
            return "MainPanelBuy";
    }
    // A value outside the enum can still arrive through a cast; 5 comes out as "5", which keeps
    // the error line below readable.
    return std::to_string(static_cast<int32_t>(type));
}

float WeaponExhibitionData::ratio_35() {
    return Made().ratio_35;
}
float WeaponExhibitionData::ratio_40() {
    return Made().ratio_40;
}
float WeaponExhibitionData::ratio_41() {
    return Made().ratio_41;
}
float WeaponExhibitionData::ratio_42() {
    return Made().ratio_42;
}

const std::map<int32_t, ModelData>& WeaponExhibitionData::mainExhibition() {
    return Made().mainExhibition;
}

const std::map<int32_t, ModelData>& WeaponExhibitionData::mainByExhibition() {
    return Made().mainByExhibition;
}

ModelData WeaponExhibitionData::GetModelData(int32_t weaponId, ExhibitionModelType type) {
    const Table* table = type == ExhibitionModelType::MainPanelBuy          ? &mainByExhibition()
                         : type == ExhibitionModelType::MainPanelExhibition ? &mainExhibition()
                                                                            : nullptr;
    // An unknown kind leaves the pointer null and so shares the log-and-default path with a
    // missing id.
    if (table) {
        const auto it = table->find(weaponId);
        if (it != table->end()) return it->second;
    }
    km::Log::Errorf("Model data error:weaponId:{}::{}", weaponId, ExhibitionModelTypeName(type));
    // A caller can tell this result by its zero scale, since the smallest scale in either table is
    // 0.7.
    return ModelData{};
}

void WeaponExhibitionData::Reset() {
    Slot().reset();
}
