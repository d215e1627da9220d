#pragma once
// HUD widgets of the shooting view whose behaviour comes with their own screens: floating words
// and the guide. Each holds the operations the view calls; so far
// they do nothing (the guide never opens: UIManager::ExecuteGuideAni is false).

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class ShootView;

class TargetObject;
namespace Qel::Data {
struct Currency;
}

class FightFloatingWordContrl : public km::Component {
public:
    // A collected currency floats up from the target.
    void FloatingWords(const Qel::Data::Currency& currency, TargetObject* target) {}
    // The combo word of a shotgun shot that hit several targets, at their mean position.
    void FloatingWordsWithCombo(glm::vec3 centre) {}
    // The energy orb that flies from `centre` to the HUD.
    void FloatingEnergon(ShootView* view, glm::vec3 centre) {}
    // The crown logo over the crown target.
    void FloatingTargetLogo(ShootView* view, glm::vec3 position) {}
};

class UIGuidePanel : public km::Component {
public:
    void OnInit(int wordOrder, ShootView* view, std::function<void()> callback) {}
};
