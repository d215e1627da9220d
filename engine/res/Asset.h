#pragma once
// Asset: the base of every immutable loaded resource (templates, materials, meshes, clips, ...).
// Assets are shared as std::shared_ptr<const T>; the store keeps one object per resource path
// for the process, so two loads of one path return the same object. Each asset has an instance
// id drawn from the same counter as objects and components (positive, never reused) and a name
// (the file's base name unless the document names it).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace km {

class Asset {
public:
    explicit Asset(std::string name);
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& GetName() const { return name_; }
    int32_t GetInstanceId() const { return instanceId_; }
    // The document kind it was read from ("template", "material", "clip", ...).
    virtual std::string_view Kind() const = 0;

private:
    std::string name_;
    int32_t instanceId_;
};

using AssetRef = std::shared_ptr<const Asset>;

// Loads an asset by resource path for a document (null when missing).
using AssetResolver = std::function<AssetRef(std::string_view path)>;

}  // namespace km
