#pragma once
// LevelSelecter: the level-carousel overlay. So far only showing it: ShowLevelSelecter makes the
// overlay object when there is none, broadcasts "BlurOpen" (unless it is in automatic-enter
// mode), activates it and returns it.

#include "engine/scene/Component.h"

class LevelSelecter : public km::Component {
public:
    static constexpr const char* kBlurOpen = "BlurOpen";

    bool autoEnter = false;  // automatic-enter mode: no "BlurOpen"

    static LevelSelecter* ShowLevelSelecter();
    // The overlay when it exists, else null.
    static LevelSelecter* Current();
};
