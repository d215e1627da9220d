#pragma once
// TargetRenderSpecGather: renderers of a target that take the field's sun as specular light.
// ApplySpecular(field) gives each renderer's first shared material "_LightColor" = the sun colour
// and "_LightDir" = (sun direction, 0); missing renderers and materials are skipped. Without a
// field one line (">>>>>>>>>>>>>>>>>") is logged and nothing changes.

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IBaseField;

class TargetRenderSpecGather : public km::Component {
public:
    std::vector<km::Handle<km::Renderer>> Renderers;

    void ApplySpecular(const IBaseField* field_env);
};
