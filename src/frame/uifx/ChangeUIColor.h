#pragma once
// ChangeUIColor: shows its image in `color`. When created it gives the image a private copy of
// its material, so the change reaches no other image; every frame after all per-frame updates
// the copy's "_Color" becomes `color`.

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class Image;
}

namespace tarvo {

class ChangeUIColor : public km::Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    km::Handle<km::Image> mImage;

    // The image's private material (null before creation or without an image).
    const km::Material* GetMaterial() const { return material_.get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    std::unique_ptr<km::Material> material_;
};

}  // namespace tarvo
