#pragma once
// BlurHole: a camera's screen filter that blurs the picture around a clear hole in its middle,
// headless: the component's enabled flag says whether the filter is applied and the size how far
// the blur reaches (0 leaves the picture sharp). A negative size is stored as 0.

#include <algorithm>

#include "engine/scene/Component.h"

namespace km {

class BlurHole : public Component {
public:
    float GetSize() const { return size_; }
    void SetSize(float value) { size_ = std::max(value, 0.0f); }

private:
    float size_ = 0.0f;
};

}  // namespace km
