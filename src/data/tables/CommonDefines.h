#pragma once
// Small shared definitions of the framework: optional-name test, the mapping of a collider's
// tag and layer name to what a shot ends on, and the score voices' sound tables.

#include <array>
#include <string_view>

#include "frame/sound/SoundEnum.h"
#include "shooting/record/EnvMaterials.h"

namespace Qel::Data {

class CommonDefines {
public:
    // True for the empty text and for "none" (exactly, lower case).
    static bool IsEmptyString(std::string_view text) { return text.empty() || text == "none"; }
    // The material named exactly by the tag (grass .. Zombie_Fire); None otherwise.
    static EnvMaterials getMaterial(std::string_view tag);
    // The kind named exactly by the layer name (None, Ground, Wall, Target); None otherwise.
    static HitObjectType getHitType(std::string_view layerName);

    // The score voices, indexed by the score: entry 0 is None (nothing plays), entry n the
    // voice "VO_<n>" (SOUND_SCORE_SE), "VO_<n>POINT" (SOUND_POINTSCORE_SE) or "SE_<n>_CN"
    // (SOUND_POINTSCORE_SE_CN, 1 to 15 only).
    using SE = Qel::Sound::SoundEnum;
    static constexpr std::array<SE, 17> SOUND_SCORE_SE = {
        SE::None, SE::VO_1,  SE::VO_2,  SE::VO_3,  SE::VO_4,  SE::VO_5,  SE::VO_6,  SE::VO_7, SE::VO_8,
        SE::VO_9, SE::VO_10, SE::VO_11, SE::VO_12, SE::VO_13, SE::VO_14, SE::VO_15, SE::VO_16};
    static constexpr std::array<SE, 17> SOUND_POINTSCORE_SE = {
        SE::None,       SE::VO_1POINT,  SE::VO_2POINT,  SE::VO_3POINT,  SE::VO_4POINT,  SE::VO_5POINT,
        SE::VO_6POINT,  SE::VO_7POINT,  SE::VO_8POINT,  SE::VO_9POINT,  SE::VO_10POINT, SE::VO_11POINT,
        SE::VO_12POINT, SE::VO_13POINT, SE::VO_14POINT, SE::VO_15POINT, SE::VO_16POINT};
    static constexpr std::array<SE, 16> SOUND_POINTSCORE_SE_CN = {
        SE::None,     SE::SE_1_CN,  SE::SE_2_CN,  SE::SE_3_CN, SE::SE_4_CN,  SE::SE_5_CN,
        SE::SE_6_CN,  SE::SE_7_CN,  SE::SE_8_CN,  SE::SE_9_CN, SE::SE_10_CN, SE::SE_11_CN,
        SE::SE_12_CN, SE::SE_13_CN, SE::SE_14_CN, SE::SE_15_CN};
};

}  // namespace Qel::Data
