#pragma once
// Small shared definitions of the framework: optional-name test and the mapping of a collider's
// tag and layer name to what a shot ends on.

#include <string_view>

#include "shooting/EnvMaterials.h"

namespace Qel::Data {

class CommonDefines {
public:
    // True for the empty text and for "none" (exactly, lower case).
    static bool IsEmptyString(std::string_view text) { return text.empty() || text == "none"; }
    // The material named exactly by the tag (grass .. Zombie_Fire); None otherwise.
    static EnvMaterials getMaterial(std::string_view tag);
    // The kind named exactly by the layer name (None, Ground, Wall, Target); None otherwise.
    static HitObjectType getHitType(std::string_view layerName);
};

}  // namespace Qel::Data
