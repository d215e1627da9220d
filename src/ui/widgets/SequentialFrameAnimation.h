#pragma once
// SequentialFrameAnimation: steps through sprites 1 .. 9 of a list of at least ten at `m_fps`
// frames a second (game time), on the image of its own object. Load() takes that image and
// starts; with `m_auto` it loads at its start. At the tenth index it stops, or with `m_loop`
// starts again at 1. Play() starts a stopped one again from 1. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

class SequentialFrameAnimation : public km::Component {
public:
    int32_t m_fps = 5;
    bool m_auto = false;
    bool m_loop = false;
    bool m_play = false;
    std::vector<km::SpriteRef> m_spriteList;
    int32_t spriteListCount = 0;
    km::Handle<km::Image> m_image;
    int32_t m_startIdex = 0;
    int32_t m_endIdex = 1;
    int32_t m_curIdex = 0;
    float m_delta = 0.0f;

    void Load();
    void Play();

    void Start() override;
    void Update() override;
};
