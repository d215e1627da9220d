#pragma once
// FrameAnim: plays a list of sprites once on an image, `delayTime` seconds a frame (game time),
// then hides its own object. Play shows the object and sets sprite 0, 1, ... n - 1; the last
// sprite is set in the step that hides the object, so the frames seen are 0 .. n - 2 (one sprite:
// shown and hidden in one step). Without `image` the object's own image is used (one error line,
// the play goes on); without sprites one error line and nothing plays. Hiding the object (or
// destroying it) ends a play. Main thread only.

#include <cstddef>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Image.h"

class FrameAnim : public km::Component {
public:
    km::Handle<km::Image> image;
    std::vector<km::SpriteRef> animationSprites;
    float delayTime = 0.03f;

    void PlayAnimation();
    void StopAnimation();
    size_t AnimationAmount() const { return animationSprites.size(); }

private:
    km::Routine Frames();
    km::RoutineHandle routine_;
};
