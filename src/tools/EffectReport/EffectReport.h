#pragma once
// EffectReport: one effect's result in the effect report (TestPracticeSystemTool), and TexInfo:
// one texture's data. Render times are in hundredths of a second, load and create times in
// milliseconds; ToString is the report line "effectName:<v> fpsNum:<v> ... texMemCount:<v>\n"
// (each value followed by one blank, the last by the LF), numbers in their shortest form.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Handle.h"

namespace km {
class GameObject;
}

struct TexInfo {
    std::string name;
    int width = 0;
    int height = 0;
    int64_t bytes = 0;  // run-time memory (km::TextureMemory)
};

class EffectReport {
public:
    bool analyzeDone = false;
    std::string effectName;
    int fpsNum = 0;
    float loadTime = 0;
    float createTime = 0;
    float minRenderTime = 0;
    float maxRenderTime = 0;
    float topFramesAvgRenderTime = 0;
    float maxRenderOccurTime = 0;
    int activeRenderCount = 0;
    int totalPsCount = 0;
    int materialCount = 0;
    int maxParticleCount = 0;
    std::string texMemBytes;
    int texMemCount = 0;
    std::vector<km::Handle<km::GameObject>> mFxList;

    // The distinct main textures ("_MainTex") of the materials by texture name (the first of a
    // name wins); materials without one are passed over.
    static std::map<std::string, TexInfo> GetTextureMemAndCount(
        const std::vector<km::MaterialRef>& fxMaterils);
    // Destroys every copy at once, empties the list and sets analyzeDone.
    void Clear();
    std::string ToString() const;
};
