/*
 * Resolves a collider's tag or layer name to its enum value by an exact, linear search of a name
 * table indexed by that value.
 */
#include "data/tables/CommonDefines.h"

namespace Qel::Data {

EnvMaterials CommonDefines::getMaterial(std::string_view tag) {
    if (tag.empty()) return EnvMaterials::None;
    // The value doubles as the table index, so names and enum must keep the same order.
    for (int v = static_cast<int>(EnvMaterials::grass); v <= static_cast<int>(EnvMaterials::Zombie_Fire); ++v)
        if (kEnvMaterialNames[static_cast<size_t>(v)] == tag) return static_cast<EnvMaterials>(v);
    return EnvMaterials::None;
}

HitObjectType CommonDefines::getHitType(std::string_view layerName) {
    if (layerName.empty()) return HitObjectType::None;
    for (int v = static_cast<int>(HitObjectType::None); v <= static_cast<int>(HitObjectType::Target); ++v)
        if (kHitObjectTypeNames[static_cast<size_t>(v)] == layerName) return static_cast<HitObjectType>(v);
    return HitObjectType::None;
}

}  // namespace Qel::Data
