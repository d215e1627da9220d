#pragma once
// MaterialAsset: a shader name and its property values; the name is the file's base name.
// Document:
//   {"type": "material", "shader": "Standard",
//    "floats": {"_Glossiness": 0.5}, "colors": {"_Color": "#FF8000FF" or [r, g, b, a]},
//    "vectors": {"_Direction": [0, 0, 1, 0]}, "textures": {"_MainTex": "Textures/Wood"}}
// Texture values are texture names as written. Renderers copy what they change.

#include <glm/glm.hpp>

#include <map>
#include <string>

#include "engine/res/Asset.h"

namespace km {

class MaterialAsset : public Asset {
public:
    explicit MaterialAsset(std::string name) : Asset(std::move(name)) {}
    std::string_view Kind() const override { return "material"; }

    std::string shader;
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, glm::vec4> vectors;
    std::map<std::string, std::string> textures;
};

}  // namespace km
