#pragma once
// Equipment kinds and the path builders that turn an equipment (asset) name into the resource
// path of its template or material: each kind lives in its own folder of built-in resources.
//
//   Arm "Prefabs/Arm/<name>", Weapon "Prefabs/Weapon/<name>", Arrow "Prefabs/Arrow/<name>",
//   Crosshair "Prefabs/Crosshairs/<name>", BlankWeapon "Prefabs/<name>"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

enum class EquipType : int32_t { Arm = 0, Weapon = 1, Arrow = 2, Crosshair = 3, BlankWeapon = 4 };

// "Arm", "Weapon", "Arrow", "Crosshair", "BlankWeapon"; empty for any other value.
std::string_view EquipTypeName(EquipType type);
// The kind of that exact name; false when there is none.
bool ParseEquipType(std::string_view name, EquipType& out);

class IEquipPath {
public:
    virtual ~IEquipPath() = default;
    virtual std::string assetPath(const std::string& asset_name) const = 0;
};

// A folder joined with the name by '/'.
class FolderEquipPath : public IEquipPath {
public:
    explicit constexpr FolderEquipPath(std::string_view folder) : folder_(folder) {}
    std::string assetPath(const std::string& asset_name) const override {
        return std::string(folder_) + "/" + asset_name;
    }

private:
    std::string_view folder_;
};

class ArmPath : public FolderEquipPath {
public:
    constexpr ArmPath() : FolderEquipPath("Prefabs/Arm") {}
};
class WeaponPath : public FolderEquipPath {
public:
    constexpr WeaponPath() : FolderEquipPath("Prefabs/Weapon") {}
};
class ArrowPath : public FolderEquipPath {
public:
    constexpr ArrowPath() : FolderEquipPath("Prefabs/Arrow") {}
};
class CrosshairPath : public FolderEquipPath {
public:
    constexpr CrosshairPath() : FolderEquipPath("Prefabs/Crosshairs") {}
};
// The name sits directly under "Prefabs".
class BlankWeaponPath : public FolderEquipPath {
public:
    constexpr BlankWeaponPath() : FolderEquipPath("Prefabs") {}
};

// The five path builders by kind, built once on first use (EquipPrefabLoader::pathGenerator()).
const std::map<EquipType, std::unique_ptr<IEquipPath>>& EquipPathBuilders();
