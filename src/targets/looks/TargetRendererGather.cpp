/*
 * Fits a target's materials to the field's light and can make chosen renderers pulse in
 * brightness. The shadow and specular calls work on shared materials and run only when called. The
 * pulse works on each renderer's own material: Awake records the base brightness, then Update
 * checks its conditions and steps a small state machine that alternates between flashing and
 * cooling. Its phase number, clock and direction are members shared by all pulsing renderers, so
 * they move through the phases together. ApplyShadow and ApplySpecular both write "_LightDir", so
 * on a material they share the later call decides its fourth component.
 */
#include "targets/looks/TargetRendererGather.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "battle/match/ShootMediator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/time/Time.h"
#include "targets/fields/IBaseField.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

KM_COMPONENT(TargetRendererGather, "TargetRendererGather",
             km::Field("Renderers", &TargetRendererGather::Renderers),
             km::Field("enable_gross", &TargetRendererGather::enable_gross),
             km::Field("flashRenders", &TargetRendererGather::flashRenders),
             km::Field("loopCount", &TargetRendererGather::loopCount),
             km::Field("flashTimer", &TargetRendererGather::flashTimer),
             km::Field("coolTime", &TargetRendererGather::coolTime),
             km::Field("playFlashAni", &TargetRendererGather::playFlashAni));

namespace {

constexpr std::string_view kIntensity = "_MainTexInt";

void LogNoField() {
    km::Log::Error(std::string(17, '>'));
}

km::Material* SharedMaterial(const km::Handle<km::Renderer>& renderer) {
    km::Renderer* r = renderer.Get();
    return r ? r->GetSharedMaterial().get() : nullptr;
}

void UseShader(km::Material& mat, std::string_view name) {
    if (mat.GetShaderName() != name) mat.SetShader(km::Shader::Find(name));
}

}  // namespace

void TargetRendererGather::ApplyShadow(Shadow_Feature shadow_type, const IBaseField* field_env,
                                       float ground_height, float customGroundHeight) {
    Shadow(shadow_type, field_env, ground_height, customGroundHeight, true);
}

void TargetRendererGather::ApplyShadow(Shadow_Feature shadow_type, const IBaseField* field_env,
                                       float ground_height) {
    // The 0 is only a filler, as the false flag keeps Shadow from looking at it.
    Shadow(shadow_type, field_env, ground_height, 0.0f, false);
}

void TargetRendererGather::Shadow(Shadow_Feature shadow_type, const IBaseField* field_env,
                                  float ground_height, float customGroundHeight, bool custom) {
    for (const auto& renderer : Renderers) {
        km::Material* mat = SharedMaterial(renderer);
        if (!mat) continue;
        switch (shadow_type) {
            case Shadow_Feature::Soft_Shadow:
                UseShader(*mat, SOFT_SHADOW);
                mat->EnableKeyword("_FadeByHeight");
                break;
            case Shadow_Feature::Hard_Shadow:
                UseShader(*mat, HARD_SHADOW);
                break;
            case Shadow_Feature::Disable_Shadow:
                UseShader(*mat, NO_SHADOW);
                break;
        }
        // A material without shadow needs only its shader, so this tier works without a field.
        if (shadow_type != Shadow_Feature::Soft_Shadow && shadow_type != Shadow_Feature::Hard_Shadow)
            continue;
        if (!field_env) {
            LogNoField();
            // The switch above has already set this material's shader and keyword by now; only the
            // light values stay unset, and later renderers are not reached.
            return;
        }
        float h = ground_height;
        // With a ground height of 1, a custom height of 2.5 gives h = 2.5, while a custom height
        // of 0 counts as not given and leaves h = 1.
        if (custom && customGroundHeight != 0.0f) {
            mat->DisableKeyword("_UpperGround");
            h = customGroundHeight;
        } else {
            mat->EnableKeyword("_UpperGround");
        }
        mat->SetVector("_LightDir", glm::vec4(field_env->sunDirection(), h));
        mat->SetColor("_ShadowColor", field_env->shadowColor());
    }
}

void TargetRendererGather::ApplySpecular(Material_Feature material_type, const IBaseField* field_env) {
    if (material_type != Material_Feature::PBR && material_type != Material_Feature::MOBILESPEC) return;
    for (const auto& renderer : Renderers) {
        km::Material* mat = SharedMaterial(renderer);
        if (!mat) continue;
        mat->EnableKeyword("GRAY_OFF");
        if (!enable_gross) {
            mat->DisableKeyword("METALLIC_ON");
            // Switching metallic light off needs no sun values, so the field is not required on
            // this path.
            continue;
        }
        if (!field_env) {
            LogNoField();
            return;
        }
        mat->EnableKeyword("METALLIC_ON");
        mat->SetColor("_LightColor", field_env->sunColor());
        mat->SetVector("_LightDir", glm::vec4(field_env->sunDirection(), 0.0f));
    }
}

void TargetRendererGather::Awake() {
    intensityValues.clear();
    for (const auto& renderer : flashRenders) {
        km::Renderer* r = renderer.Get();
        km::Material* mat = r ? r->GetMaterial() : nullptr;
        // A missing material still adds an entry, which keeps the index in intensityValues equal
        // to the one in flashRenders.
        intensityValues.push_back(mat ? mat->GetFloat(kIntensity) : 0.0f);
    }
}

void TargetRendererGather::Update() {
    // While any condition here or below fails, no pulse clock advances, so a phase or a pause
    // resumes where it stopped.
    if (!targetObj || flashRenders.empty() || !playFlashAni || targetObj->IsDead) return;
    const ShootMediator* match = targetObj->mediator();
    const PlayerInfo* player = match ? match->CurPlayer.get() : nullptr;
    if (!player || player->gameType != GameType::TargetPractice) return;
    if (!UIManager::openTargetFlash(player->choosenFieldID)) return;
    DoFlashAnimation();
}

void TargetRendererGather::DoFlashAnimation() {
    if (!isCooling) {
        DoYoYoFlash(loopCount);
        return;
    }
    curCoolTime += static_cast<float>(km::Time::DeltaTime());
    if (curCoolTime >= coolTime) {
        isCooling = false;
        // The pause clock is cleared here so that the next pause runs its full length.
        curCoolTime = 0.0f;
    }
}

void TargetRendererGather::DoYoYoFlash(int count) {
    // With a count of 6, this is reached once loopIndex is 7. The six phases have flipped
    // positivePlay six times, so the next sequence starts dim again; an odd count would make it
    // start bright.
    if (loopIndex > count) {
        loopIndex = 1;
        isCooling = true;
        return;
    }
    for (size_t i = 0; i < flashRenders.size() && i < intensityValues.size(); ++i) {
        km::Renderer* r = flashRenders[i].Get();
        km::Material* mat = r ? r->GetMaterial() : nullptr;
        if (!mat) continue;
        const float base = intensityValues[i];
        // For a base of 2 the dim goal is 1 and the bright goal is 2.6. The final phase aims at
        // the base whatever the direction, so the pause begins near normal brightness.
        const float goal = loopIndex == count ? base : positivePlay ? 1.3f * base : 0.5f * base;
        DoAlphaChange(mat, goal);
    }
}

void TargetRendererGather::DoAlphaChange(km::Material* mat, float value) {
    // Each call moves from the material's present value, with the phase time as weight. From 2
    // toward 1 in steps of 0.1 s, the first call gives 1.9 and the second, with weight 0.2, gives
    // 1.72. The value closes in on the goal without having to reach it; the clamp keeps long
    // phases from overshooting.
    if (curFlashTime <= flashTimer) {
        curFlashTime += static_cast<float>(km::Time::DeltaTime());
        if (mat)
            mat->SetFloat(kIntensity,
                          glm::mix(mat->GetFloat(kIntensity), value, std::clamp(curFlashTime, 0.0f, 1.0f)));
        return;
    }
    // The call that finds the phase over writes no brightness; it only sets up the next phase.
    // Renderers later in the same loop already use the new phase.
    curFlashTime = 0.0f;
    positivePlay = !positivePlay;
    ++loopIndex;
}
