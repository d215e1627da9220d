#pragma once
// HUD widgets of the shooting view whose behaviour comes with their own screens: the guide. It
// holds the operations the view calls; so far they do nothing (the guide never opens:
// UIManager::ExecuteGuideAni is false).

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class ShootView;

class UIGuidePanel : public km::Component {
public:
    void OnInit(int wordOrder, ShootView* view, std::function<void()> callback) {}
};
