#pragma once
// BaseField: the field plugin every field object carries, the base of the map plugins. When it
// starts it takes the scene's sun light and skybox material from the render settings (a scene
// document names them) and turns on the skybox's "_FANCY_STUFF" keyword; from then on the sun
// and the skybox are fixed.
//
// Light: the sun's forward direction and colour when the scene has a sun, else the plugin's
// default direction and a warm white (1, 0.96, 0.84, 1); the shadow colour is always the
// plugin's default. A plugin that gives no defaults of its own has the light straight down,
// (0, -1, 0), and half-transparent black shadows, (0, 0, 0, 0.5).
//
// Wind turns the skybox: its "_AngleSpeed" becomes min(|wind|², MAX_WIND) × MAX_SKYBOX_ROTATE / 2,
// or 0.1 when that is not above 0. Main thread only.

#include <glm/glm.hpp>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "targets/fields/IBaseField.h"

class BaseField : public km::Component, public IBaseField {
public:
    static constexpr float MAX_WIND = 2.0f;
    static constexpr float MAX_SKYBOX_ROTATE = 0.2f;

    // The scene's sun and skybox, taken when the plugin starts; none when the scene has none.
    km::Handle<km::Light> sun;
    km::MaterialRef sky_mat;

    // The light direction used when the scene has no sun.
    virtual glm::vec3 Default_Main_Light() const { return glm::vec3(0.0f, -1.0f, 0.0f); }
    virtual glm::vec4 Default_Shadow_Color() const { return glm::vec4(0.0f, 0.0f, 0.0f, 0.5f); }

    void Start() override { OnCreate(); }
    // The creation step: takes the sun and the skybox.
    virtual void OnCreate();

    void windTakeEffect(const glm::vec3& wind) override;
    glm::vec3 sunDirection() const override;
    glm::vec4 shadowColor() const final;
    glm::vec4 sunColor() const final;
};
