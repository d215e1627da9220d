#pragma once
// The equipment template loader: turns an equipment name and kind into a resource path through
// the path table, and (with the resource loader) loads the template, makes an instance and fits
// its material variant to the device tier.
//
// init with a kind outside 0..4 has no path builder: one error line, and the path stays empty,
// so a following load does nothing. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/DetectHardware.h"
#include "frame/EquipPath.h"

class IEquipPrefabLoader {
public:
    virtual ~IEquipPrefabLoader() = default;
    virtual void init(const std::string& asset_name, const DetectHardware& hardwareConfig,
                      EquipType equip) = 0;
    virtual bool skip(const std::vector<std::string>& skin_path) = 0;
};

class EquipPrefabLoader : public IEquipPrefabLoader {
public:
    // The five path builders, built once on first use.
    static const std::map<EquipType, std::unique_ptr<IEquipPath>>& pathGenerator();

    void init(const std::string& asset_name, const DetectHardware& hardwareConfig, EquipType equip) override;
    // Skins are not supported: always one error line and false.
    bool skip(const std::vector<std::string>& skin_path) override;

    const std::string& PrefabPath() const { return mPrefabPath; }
    const std::string& PrefabName() const { return mPrefabName; }
    EquipType Type() const { return mEquipType; }
    // The tier given to the last init (none before).
    const std::optional<DetectHardware>& HardwareConf() const { return mHardwareConf; }

protected:
    std::string mPrefabPath;
    std::string mPrefabName;
    EquipType mEquipType = EquipType::Arm;
    std::optional<DetectHardware> mHardwareConf;
};
