#pragma once
// FlyIconData: one icon of a FlyIconAnim burst: the copy, its end point, its homing speed, its
// throw speed and direction. Stop hides the icon.

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

struct FlyIconData {
    km::Handle<km::GameObject> data;
    float endX = 0.0f;
    float endY = 0.0f;
    float speed = 0.0f;
    float ySpeed = 0.0f;
    float xDir = 0.0f;
    float yDir = 0.0f;

    void Stop() {
        if (km::GameObject* o = data.Get()) o->SetActive(false);
    }
};
