#pragma once
// FruitIconInfo: one fruit picture of the fruit bar, by name (set on the HUD template).

#include <memory>
#include <string>
#include <tuple>

#include "engine/content/EngineComponents.h"
#include "engine/content/RecordField.h"
#include "engine/render/Sprite.h"

struct FruitIconInfo {
    std::string name;
    km::SpriteRef sprite;
};

template <>
struct km::RecordLayout<FruitIconInfo> {
    static constexpr auto kMembers = std::make_tuple(km::Member("name", &FruitIconInfo::name),
                                                     km::Member("sprite", &FruitIconInfo::sprite));
};
template <>
struct km::FieldTraits<FruitIconInfo> : km::RecordTraits<FruitIconInfo> {};
