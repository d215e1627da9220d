/*
 * Turns an equipment name and kind into a resource path by picking a path builder from a shared
 * table.
 */
#include "frame/EquipPrefabLoader.h"

#include "engine/core/Log.h"

const std::map<EquipType, std::unique_ptr<IEquipPath>>& EquipPrefabLoader::pathGenerator() {
    // Filled by assignment because an initializer list would have to copy the move-only unique_ptr
    // values.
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

void EquipPrefabLoader::init(const std::string& asset_name, const DetectHardware& hardwareConfig,
                             EquipType equip) {
    // Stored before the lookup, so these change even when the kind has no builder.
    mPrefabName = asset_name;
    mHardwareConf = hardwareConfig;
    mEquipType = equip;
    const auto& table = pathGenerator();
    auto it = table.find(equip);
    if (it == table.end()) {
        km::Log::Errorf("EquipPrefabLoader.init: no path builder for EquipType {} ({})",
                        static_cast<int32_t>(equip), asset_name);
        // Drops the path of an earlier init, which would otherwise stay beside the new name.
        mPrefabPath.clear();
        return;
    }
    mPrefabPath = it->second->assetPath(asset_name);
}

bool EquipPrefabLoader::skip(const std::vector<std::string>&) {
    km::Log::Error("Do NOT SUPPORT CHANGE SKIN RIGHT NOW!");
    return false;
}
