/*
 * Collects texture figures from an effect's materials, destroys the test copies and writes the
 * report line. GetTextureMemAndCount is static and changes no report, so its caller adds up the
 * rows itself.
 */
#include "tools/EffectReport/EffectReport.h"

#include <fmt/format.h>

#include "engine/res/TextureMemory.h"
#include "engine/scene/GameObject.h"

std::map<std::string, TexInfo> EffectReport::GetTextureMemAndCount(
    const std::vector<km::MaterialRef>& fxMaterils) {
    std::map<std::string, TexInfo> out;
    for (const km::MaterialRef& m : fxMaterils) {
        if (!m || !m->HasTexture("_MainTex")) continue;
        const std::string name(m->GetTexture("_MainTex"));
        // The name is checked before the size lookup, so a texture used by three materials is
        // measured and counted once.
        if (name.empty() || out.count(name)) continue;
        const km::TextureSize size = km::TextureMemory::TextureInfo(name);
        out[name] = TexInfo{name, size.width, size.height, size.bytes};
    }
    return out;
}

void EffectReport::Clear() {
    // Each handle is resolved first, so a copy that no longer exists is passed over.
    for (const auto& h : mFxList)
        if (km::GameObject* go = h.Get()) km::GameObject::DestroyImmediate(go);
    mFxList.clear();
    analyzeDone = true;
}

std::string EffectReport::ToString() const {
    return fmt::format(
        "effectName:{} fpsNum:{} loadTime:{} createTime:{} minRenderTime:{} maxRenderTime:{} "
        "topFramesAvgRenderTime:{} maxRenderOccurTime:{} activeRenderCount:{} totalPsCount:{} "
        "materialCount:{} "
        "maxParticleCount:{} texMemBytes:{} texMemCount:{}\n",
        effectName, fpsNum, loadTime, createTime, minRenderTime, maxRenderTime, topFramesAvgRenderTime,
        maxRenderOccurTime, activeRenderCount, totalPsCount, materialCount, maxParticleCount, texMemBytes,
        texMemCount);
}
