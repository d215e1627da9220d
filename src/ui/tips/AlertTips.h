#pragma once
// AlertTips: a self-destroying text tip ("Unpack/AlertTips"), for locked features and short
// messages. ShowTips makes one at a local position (callers pass zero) and shows the text; the
// tip plays "TipsAnimation" at speed 0.3 and destroys itself 1 s (game time) later.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class AlertTips : public km::Component {
public:
    static constexpr std::string_view kClip = "TipsAnimation";

    km::Handle<km::Text> tipsContent;
    km::Handle<km::ClipPlayer> mAnimation;

    // Opens the template with no parent at local position `pos` and shows `content` on it;
    // without the template the loader's error line and nothing else. Returns the tip or null.
    static AlertTips* ShowTips(std::string_view content, const glm::vec3& pos);
    // Sets the text; unless the clip is already playing, plays it and schedules the destruction.
    void Show(std::string_view content);
};
