#pragma once
// SpriteAsset: a rectangle of a texture with a pivot; AtlasAsset: a texture cut into named
// sprites.
// Documents:
//   {"type": "sprite", "texture": "UI/Icons", "rect": [x, y, w, h], "pivot": [0.5, 0.5]}
//   {"type": "atlas", "texture": "UI/Icons",
//    "sprites": [{"name": "coin", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.5]}, ...]}

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/Asset.h"

namespace km {

class SpriteAsset : public Asset {
public:
    SpriteAsset(std::string name, std::string texture, glm::vec4 rect, glm::vec2 pivot)
        : Asset(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}
    std::string_view Kind() const override { return "sprite"; }
    const std::string& Texture() const { return texture_; }
    const glm::vec4& Rect() const { return rect_; }  // x, y, width, height
    const glm::vec2& Pivot() const { return pivot_; }

private:
    std::string texture_;
    glm::vec4 rect_;
    glm::vec2 pivot_;
};

class AtlasAsset : public Asset {
public:
    AtlasAsset(std::string name, std::string texture, std::vector<std::shared_ptr<const SpriteAsset>> sprites)
        : Asset(std::move(name)), texture_(std::move(texture)), sprites_(std::move(sprites)) {}
    std::string_view Kind() const override { return "atlas"; }
    const std::string& Texture() const { return texture_; }
    const std::vector<std::shared_ptr<const SpriteAsset>>& Sprites() const { return sprites_; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<const SpriteAsset> GetSprite(std::string_view name) const {
        for (auto& s : sprites_)
            if (s->GetName() == name) return s;
        return nullptr;
    }

private:
    std::string texture_;
    std::vector<std::shared_ptr<const SpriteAsset>> sprites_;
};

}  // namespace km
