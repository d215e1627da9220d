/*
 * Prepares a private material for a flashing picture and hands it to the graphic. Awake runs
 * UpdateParam once; after changing a field, call it again to push the new values. The copy in
 * mDynaMaterial is kept between calls, so the graphic goes on drawing with the same object.
 */
#include "ui/widgets/ImageFlashEffect.h"

#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* kMainTex = "_MainTex";
}

void ImageFlashEffect::UpdateParam() {
    if (!Material) {
        km::Log::Warning("Metarial is miss");
        return;
    }
    if (!mGraphic.Get())
        if (km::Graphic* own = GetGameObject()->GetComponent<km::Graphic>())
            mGraphic = own->GetHandleAs<km::Graphic>();
    km::Graphic* graphic = mGraphic.Get();
    // Only a text is refused here: a graphic that is neither Image nor RawImage still gets the
    // material, and of the branches below only the OverrideTexture one sets its main texture.
    if (!graphic || dynamic_cast<km::Text*>(graphic)) {
        km::Log::Error("FlashEffec need component type of Image、RawImage");
        return;
    }
    // The light values are written to a copy because Material may be shared with other graphics,
    // which would otherwise change too.
    if (!mDynaMaterial) {
        mDynaMaterial = std::make_shared<km::Material>(*Material);
        mDynaMaterial->SetName(Material->GetName() + "(Copy)");
    }
    auto* image = dynamic_cast<km::Image*>(graphic);
    auto* raw = dynamic_cast<km::RawImage*>(graphic);
    if (!OverrideTexture.empty()) {
        mDynaMaterial->SetTexture(kMainTex, OverrideTexture);
        if (image) image->SetSprite(nullptr);
        if (raw) raw->texture.clear();
    } else if (image && image->GetSprite()) {
        mDynaMaterial->SetTexture(kMainTex, image->GetSprite()->texture);
    } else if (raw) {
        mDynaMaterial->SetTexture(kMainTex, raw->texture);
    }
    // Must run before the values are written below. Duration 4 with Interval 3 makes Interval 4.5,
    // stored in the field, so the next call does not warn again; equal values are left alone.
    if (Duration > Interval) {
        km::Log::Warning("ImageFlashEffect.UpdateParam:Duration need less Interval");
        Interval = Duration + 0.5f;
    }
    mDynaMaterial->SetColor("_LightColor", Color);
    mDynaMaterial->SetFloat("_LightPower", Power);
    mDynaMaterial->SetFloat("_LightScale", Scale);
    mDynaMaterial->SetFloat("_LightAngle", Angle);
    mDynaMaterial->SetFloat("_LightDuration", Duration);
    mDynaMaterial->SetFloat("_LightInterval", Interval);
    mDynaMaterial->SetFloat("_LightOffSetX", OffSet);
    graphic->material = mDynaMaterial;
}

KM_COMPONENT(ImageFlashEffect, "ImageFlashEffect", km::Field("Material", &ImageFlashEffect::Material),
             km::Field("OverrideTexture", &ImageFlashEffect::OverrideTexture),
             km::Field("Scale", &ImageFlashEffect::Scale), km::Field("Angle", &ImageFlashEffect::Angle),
             km::Field("Duration", &ImageFlashEffect::Duration),
             km::Field("Interval", &ImageFlashEffect::Interval),
             km::Field("OffSet", &ImageFlashEffect::OffSet), km::Field("Color", &ImageFlashEffect::Color),
             km::Field("Power", &ImageFlashEffect::Power),
             km::Field("mGraphic", &ImageFlashEffect::mGraphic));
