/*
 * Holds one material value per object, Plaster unless set, and the table that ties each value to
 * its name in documents.
 */
#pragma once
// MaterialType: a component naming the material of its object, set in templates; nothing reads
// it.

#include "engine/content/FieldTraits.h"
#include "engine/scene/Component.h"

class MaterialType : public km::Component {
public:
    // The name table below repeats these spellings, Metall and Folliage included, so a new or
    // renamed value has to be changed in both places.
    enum class MaterialTypeEnum : int {
        Plaster = 0,
        Metall = 1,
        Folliage = 2,
        Rock = 3,
        Wood = 4,
        Brick = 5,
        Concrete = 6,
        Dirt = 7,
        Glass = 8,
        Water = 9,
    };
    MaterialTypeEnum TypeOfMaterial = MaterialTypeEnum::Plaster;
};

// Each string here equals its enumerator's name; changing a string changes what documents have to
// write.
KM_ENUM_NAMES(MaterialType::MaterialTypeEnum, {"Plaster", MaterialType::MaterialTypeEnum::Plaster},
              {"Metall", MaterialType::MaterialTypeEnum::Metall},
              {"Folliage", MaterialType::MaterialTypeEnum::Folliage},
              {"Rock", MaterialType::MaterialTypeEnum::Rock}, {"Wood", MaterialType::MaterialTypeEnum::Wood},
              {"Brick", MaterialType::MaterialTypeEnum::Brick},
              {"Concrete", MaterialType::MaterialTypeEnum::Concrete},
              {"Dirt", MaterialType::MaterialTypeEnum::Dirt},
              {"Glass", MaterialType::MaterialTypeEnum::Glass},
              {"Water", MaterialType::MaterialTypeEnum::Water});
