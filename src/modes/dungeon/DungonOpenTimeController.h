#pragma once
// DungonOpenTimeController: a label, beside the menu's dungeon door, that shows the time left of
// the current dungeon period ("HH:MM:SS") and never renews it. It takes the text of its own object
// and the image of its parent (the label's background). With no period yet (stored start 0)
// the background is off and the text empty. Every second of real time the time left is read
// again from the stored start and the wall clock (start + 172800 - now), so a label that was
// away for a while shows what is really left; at 0 the background goes off and the text empties.
// Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class Image;
class Text;
}  // namespace km

class DungonOpenTimeController : public km::Component {
public:
    km::Handle<km::Image> timeBg;
    km::Handle<km::Text> expiredTime;
    int32_t mLeftTime = 0;
    float mLastDelta = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Show();
};
