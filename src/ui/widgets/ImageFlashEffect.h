#pragma once
// ImageFlashEffect: a light band over one picture. When made it copies `Material` once (the copy
// named with "(Copy)", never saved), gives it the picture's main texture (or `OverrideTexture`,
// which then replaces the picture's own sprite or texture), writes the seven light properties and
// draws the graphic with the copy. Without `Material`: a warning and nothing else; on a text: an
// error line and nothing else. A `Duration` above `Interval` warns and makes the interval
// `Duration` + 0.5. Main thread only.

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"

class ImageFlashEffect : public km::Component {
public:
    km::MaterialRef Material;
    std::string OverrideTexture;  // texture name, "" for none
    float Scale = 1.0f;
    float Angle = 45.0f;
    float Duration = 1.0f;
    float Interval = 3.0f;
    float OffSet = 0.0f;
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    float Power = 1.0f;
    km::MaterialRef mDynaMaterial;
    km::Handle<km::Graphic> mGraphic;

    void UpdateParam();

    void Awake() override { UpdateParam(); }
};
