#pragma once
// RenderTexture: a texture a camera renders into (headless: its settings only, no pixels). It is
// made by code with its size in pixels, the bits of its depth buffer (0 for none) and its pixel
// format; `filterMode` says how it would be sampled. A material refers to it by its name (see
// Material::SetTexture), so a render texture meant for a material gets a name. Cameras hold it
// through RenderTextureRef. Main thread only.

#include <memory>
#include <string>
#include <utility>

namespace km {

enum class RenderTextureFormat { ARGB32 = 0, Depth, ARGBHalf, RHalf };
enum class FilterMode { Point = 0, Bilinear, Trilinear };

class RenderTexture {
public:
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32)
        : width_(width), height_(height), depth_(depth), format_(format) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    RenderTextureFormat Format() const { return format_; }

    FilterMode filterMode = FilterMode::Bilinear;
    std::string name;

private:
    int width_;
    int height_;
    int depth_;
    RenderTextureFormat format_;
};

using RenderTextureRef = std::shared_ptr<RenderTexture>;

}  // namespace km
