#include "frame/uifx/ChangeUIColor.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace tarvo {

void ChangeUIColor::Awake() {
    km::Image* image = GetGameObject()->GetComponent<km::Image>();
    if (image == nullptr) return;
    mImage = image->GetHandleAs<km::Image>();
    // Interface images draw with the default material; the copy is this image's own.
    material_ = std::make_unique<km::Material>();
    material_->SetName(GetGameObject()->GetName() + " (Instance)");
}

void ChangeUIColor::LateUpdate() {
    if (material_ && mImage) material_->SetColor("_Color", color);
}

}  // namespace tarvo

KM_COMPONENT(tarvo::ChangeUIColor, "ChangeUIColor", km::Field("color", &tarvo::ChangeUIColor::color),
             km::Field("mImage", &tarvo::ChangeUIColor::mImage));
