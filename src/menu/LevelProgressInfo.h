#pragma once
// LevelProgressInfo: an empty level-progress widget. When made it counts its marks (OnInit);
// FillInfo does nothing, and the widget shows nothing of its own. Main thread only.

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class LevelProgressInfo : public km::Component {
public:
    std::vector<km::Handle<km::GameObject>> mTrans;
    km::SpriteRef bossImg;
    km::SpriteRef goldImg;

    // The number of marks OnInit counted.
    int markCount = 0;

    void OnInit();
    void FillInfo();

    void Awake() override;
};
