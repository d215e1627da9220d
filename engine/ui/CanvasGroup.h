#pragma once
// CanvasGroup: settings for the whole subtree of its object.
//   alpha           multiplies the alpha of every graphic below (see Graphic::GetEffectiveAlpha)
//   interactable    false makes every selectable below (buttons, toggles, sliders) not
//                   interactable
//   blocksRaycasts  false lets pointer hits pass through every graphic below
//   ignoreParentGroups   groups above this one have no say below it
// A disabled group (or one on an inactive object) has no effect.

#include "engine/scene/Component.h"

namespace km {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined settings that the groups on `obj` and above it give `obj`.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* obj);
};

}  // namespace km
