/*
 * Translates equipment kinds to and from their names and holds the table of path builders, one for
 * each kind. Parsing runs the naming switch in reverse, so both directions share a single list of
 * names.
 */
#include "frame/res/EquipPath.h"

std::string_view EquipTypeName(EquipType type) {
    switch (type) {
        case EquipType::Arm:
            return "Arm";
        case EquipType::Weapon:
            return "Weapon";
        case EquipType::Arrow:
            return "Arrow";
        case EquipType::Crosshair:
            return "Crosshair";
        case EquipType::BlankWeapon:
            return "BlankWeapon";
    }
    return {};
}

bool ParseEquipType(std::string_view name, EquipType& out) {
    // The bound 4 is BlankWeapon, the last enumerator, so a new kind needs the switch, this bound
    // and the table extended together. When no name matches, out keeps its earlier value.
    for (int i = 0; i <= 4; ++i) {
        const auto t = static_cast<EquipType>(i);
        if (EquipTypeName(t) == name) {
            out = t;
            return true;
        }
    }
    return false;
}

const std::map<EquipType, std::unique_ptr<IEquipPath>>& EquipPathBuilders() {
    static const auto table = [] {
        std::map<EquipType, std::unique_ptr<IEquipPath>> t;
        t[EquipType::Arm] = std::make_unique<ArmPath>();
        t[EquipType::Weapon] = std::make_unique<WeaponPath>();
        t[EquipType::Arrow] = std::make_unique<ArrowPath>();
        t[EquipType::Crosshair] = std::make_unique<CrosshairPath>();
        t[EquipType::BlankWeapon] = std::make_unique<BlankWeaponPath>();
        return t;
    }();
    return table;
}
