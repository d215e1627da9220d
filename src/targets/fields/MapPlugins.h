#pragma once
// The map plugins that differ from BaseField only in their light: each map's default light
// direction (used when its scene has no sun) and shadow colour, and, for the military base and
// the second stadium, a wind that does nothing (the skybox stays as it is).

#include "targets/fields/BaseField.h"

class GaragePlugin : public BaseField {
public:
    glm::vec3 Default_Main_Light() const override { return {0.0f, 0.0f, 0.0f}; }
    glm::vec4 Default_Shadow_Color() const override { return {0.0f, 0.0f, 0.0f, 0.5f}; }
};

class GarageCSPlugin : public BaseField {
public:
    glm::vec3 Default_Main_Light() const override { return {0.7f, 3.04f, -2.68f}; }
    glm::vec4 Default_Shadow_Color() const override { return {0.0f, 0.0f, 0.0f, 0.5f}; }
};

class HarbourPlugin : public BaseField {
public:
    glm::vec3 Default_Main_Light() const override { return {0.27f, -0.19f, 0.95f}; }
    glm::vec4 Default_Shadow_Color() const override { return {0.0f, 0.0f, 0.0f, 0.24f}; }
};

class CangkuPlugin : public BaseField {
public:
    glm::vec3 Default_Main_Light() const override { return {0.27f, -0.94f, 0.95f}; }
    glm::vec4 Default_Shadow_Color() const override { return {0.0f, 0.0f, 0.0f, 0.58f}; }
};

class MilitaryPlugin : public BaseField {
public:
    glm::vec3 Default_Main_Light() const override { return {0.6f, -1.0f, 0.6f}; }
    glm::vec4 Default_Shadow_Color() const override { return {0.0f, 0.0f, 0.0f, 0.58f}; }
    void windTakeEffect(const glm::vec3&) override {}
};

// The outer factory's shadows are darker by day (set per scene, "Daylight").
class OutFactoryPlugin : public BaseField {
public:
    bool Daylight = false;
    glm::vec3 Default_Main_Light() const override { return {0.4f, -0.7f, 0.4f}; }
    glm::vec4 Default_Shadow_Color() const override { return {0.0f, 0.0f, 0.0f, Daylight ? 0.67f : 0.42f}; }
};

class Dust2Plugin : public BaseField {
public:
    glm::vec3 Default_Main_Light() const override { return {-1.727f, 2.2f, -1.93f}; }
    glm::vec4 Default_Shadow_Color() const override { return {0.0f, 0.0f, 0.0f, 0.58f}; }
};

namespace corvane {

class Factory2Plugin : public BaseField {
public:
    glm::vec3 Default_Main_Light() const override { return {0.0f, 0.0f, 0.0f}; }
    glm::vec4 Default_Shadow_Color() const override { return {0.0f, 0.0f, 0.0f, 0.58f}; }
};

}  // namespace corvane

// The second stadium keeps the base light and ignores the wind.
class StadiumPluginEx : public BaseField {
public:
    void windTakeEffect(const glm::vec3&) override {}
};
