#pragma once
// SequenceOfFramesAni: cycles sprites on an image every `intervals` seconds of fixed steps. Each
// tick moves to the next sprite; at the last one it wraps to sprite 0 and counts a pass, so the
// frames shown are 0 .. n - 2. `loopTimes` k plays k passes and stops at the wrap that ends the
// k-th; -1 plays without end. Stop() lets the pass run on to sprite 0 and stops there. With
// `AutoPlay` it plays from its start. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

class SequenceOfFramesAni : public km::Component {
public:
    std::vector<km::SpriteRef> mSequenceSprite;
    bool isPlay = false;
    int32_t curIndex = 0;
    km::Handle<km::Image> mImage;
    float intervals = 0.05f;
    float timer = 0.0f;
    bool AutoPlay = true;
    bool IsStop = false;
    int32_t loopTimes = -1;
    int32_t loopCount = 1;

    void Play();
    void Stop() { IsStop = true; }
    bool IsLoop() const { return loopTimes == -1; }
    // Sprites - 1; 0 with one log line when there are none.
    int32_t count() const;

    void Start() override;
    void FixedUpdate() override;

private:
    void Show(int32_t index);
};
