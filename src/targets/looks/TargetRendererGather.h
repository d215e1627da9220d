#pragma once
// TargetRendererGather: the renderers of a target whose materials take the field's light. After
// a level's targets are loaded the registry fits their shared materials to the planar-shadow
// shader of the device's effect tier and gives them the field's sun direction, shadow colour and
// ground height (ApplyShadow). In early guided levels chosen renderers can pulse as a hint.
//
// ApplyShadow(tier, field, groundHeight, customGroundHeight), for each renderer of `Renderers`
// in order, on its first shared material (missing renderers and materials are skipped):
//   - the shader becomes the tier's (NO_SHADOW, HARD_SHADOW, SOFT_SHADOW; a material already on
//     it keeps its shader object); Soft_Shadow also enables "_FadeByHeight";
//   - Hard_Shadow and Soft_Shadow: a custom ground height other than exactly 0 disables
//     "_UpperGround" and is the height h; otherwise "_UpperGround" is enabled and h is
//     `groundHeight`. "_LightDir" = (sun direction, h), "_ShadowColor" = the shadow colour.
//     Without a field the line ">>>>>>>>>>>>>>>>>" is logged and this renderer and the ones after
//     it are left as they are.
// The form without a custom height always enables "_UpperGround" with h = `groundHeight`.
//
// ApplySpecular(material, field): for PBR and MOBILESPEC "GRAY_OFF" is enabled, then with
// `enable_gross` "METALLIC_ON" is enabled with "_LightColor" = the sun colour and "_LightDir" =
// (sun direction, 0), else "METALLIC_ON" is disabled. MOBILEDIFF changes nothing. A missing field
// logs the same line and stops there.
//
// Pulse: when made, the "_MainTexInt" of each pulsing renderer's own material is recorded. Every
// frame it runs while the component has a target that is alive, the guide hint is on for the
// match's level (UIManager::openTargetFlash), the match is target practice, there is a pulsing
// renderer and `playFlashAni` is set. A sequence has `loopCount` phases of `flashTimer` seconds:
// dim (0.5 x base), bright (1.3 x base) in turn, the last back to the base; then a pause of
// `coolTime` seconds. In each phase a material's value moves toward its goal by lerp(current,
// goal, time spent in the phase). The phase clock is shared: with several pulsing renderers it
// advances once per renderer per frame.

#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "frame/res/DetectHardware.h"

class IBaseField;
class TargetObject;

class TargetRendererGather : public km::Component {
public:
    static constexpr std::string_view NO_SHADOW = "Unlit/NoShadowPlanar";
    static constexpr std::string_view HARD_SHADOW = "Unlit/HardShadowPlanar";
    static constexpr std::string_view SOFT_SHADOW = "Unlit/SoftShadowPlanar";

    std::vector<km::Handle<km::Renderer>> Renderers;
    // The materials take metallic specular light.
    bool enable_gross = false;
    // The target bound to this object; none before, and again once that target record goes.
    TargetObject* targetObj = nullptr;
    std::vector<km::Handle<km::Renderer>> flashRenders;
    int loopCount = 6;
    // The current phase, from 1.
    int loopIndex = 1;
    float flashTimer = 0.2f;
    float curFlashTime = 0.0f;
    float coolTime = 20.0f;
    float curCoolTime = 0.0f;
    bool isCooling = false;
    // The current phase brightens.
    bool positivePlay = false;
    // The base "_MainTexInt" of each pulsing renderer, taken when the component is made.
    std::vector<float> intensityValues;
    // Pulsing is wanted for this target (a template value).
    bool playFlashAni = false;

    void ApplyShadow(Shadow_Feature shadow_type, const IBaseField* field_env, float ground_height,
                     float customGroundHeight);
    void ApplyShadow(Shadow_Feature shadow_type, const IBaseField* field_env, float ground_height);
    void ApplySpecular(Material_Feature material_type, const IBaseField* field_env);

    // One frame of the pulse: a phase while not cooling, else the pause.
    void DoFlashAnimation();
    void DoYoYoFlash(int count);
    void DoAlphaChange(km::Material* mat, float value);

    void Awake() override;
    void Update() override;

private:
    void Shadow(Shadow_Feature shadow_type, const IBaseField* field_env, float ground_height,
                float customGroundHeight, bool custom);
};
