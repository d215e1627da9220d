#pragma once
// The equipment template loader: turns an equipment name and kind into a resource path through
// the path table, and (with the resource loader) loads the template, makes an instance and fits
// its material variant to the device tier.
//
// LoadAsync(root, OnLoaded): the template is requested asynchronously (mode 5: not cached, built
// in); when it arrives an instance is made at local position (0, 0, 0), put under `root` (local
// pose kept, the instance and its descendants take root's layer; top level without a root), the
// first RendererGather in it gets ApplyMaterial(tier's material feature), then OnLoaded(instance).
// Each call keeps its own root and callback, so a loader initialised again may have several loads
// under way. A root destroyed before the template arrives leaves the instance at the top level.
// LoadPrefab(root, OnLoaded): the same request, the callback gets the template itself, its path
// and an empty asset name; nothing is instantiated and root is not used.
// An empty path (no init, or a failed one) makes both do nothing; a missing template is reported
// by the resource loader and no callback runs.
//
// init with a kind outside 0..4 has no path builder: one error line, and the path stays empty,
// so a following load does nothing. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/res/DetectHardware.h"
#include "frame/res/EquipPath.h"
#include "frame/res/ResLoaderMgr.h"

namespace km {
class GameObject;
class Transform;
}  // namespace km

class IEquipPrefabLoader {
public:
    virtual ~IEquipPrefabLoader() = default;
    virtual void init(const std::string& asset_name, const DetectHardware& hardwareConfig,
                      EquipType equip) = 0;
    virtual bool skip(const std::vector<std::string>& skin_path) = 0;
    using OnLoaded = std::function<void(km::GameObject* instance)>;
    virtual void LoadAsync(km::Transform* root, OnLoaded onLoaded) = 0;
};

class EquipPrefabLoader : public IEquipPrefabLoader {
public:
    // The five path builders (EquipPathBuilders, EquipPath.h).
    static const std::map<EquipType, std::unique_ptr<IEquipPath>>& pathGenerator();

    void init(const std::string& asset_name, const DetectHardware& hardwareConfig, EquipType equip) override;
    // Skins are not supported: always one error line and false.
    bool skip(const std::vector<std::string>& skin_path) override;
    void LoadAsync(km::Transform* root, OnLoaded onLoaded) override;
    virtual void LoadPrefab(km::Transform* root, Qel::Loader::ResLoaderMgr::JobDone onLoaded);

    const std::string& PrefabPath() const { return mPrefabPath; }
    const std::string& PrefabName() const { return mPrefabName; }
    EquipType Type() const { return mEquipType; }
    // The tier given to the last init (none before).
    const std::optional<DetectHardware>& HardwareConf() const { return mHardwareConf; }

protected:
    Qel::Loader::ResLoaderMgr* _loader = &Qel::Loader::ResLoaderMgr::Instance();
    std::string mPrefabPath;
    std::string mPrefabName;
    EquipType mEquipType = EquipType::Arm;
    std::optional<DetectHardware> mHardwareConf;
};
