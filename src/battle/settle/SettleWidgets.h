#pragma once
// Small steps the in-scene settlement panels share: showing a part, counting a label up, and the
// level-end interstitial shown over a panel.

#include <functional>
#include <memory>

#include "engine/scene/Handle.h"

namespace km {
class Button;
class Image;
class Sprite;
class GameObject;
class Text;
}  // namespace km

namespace settle {

// The delay after which a panel's continue button shows again while the interstitial is up.
inline constexpr float kButtonFallback = 2.0f;

void SetActive(const km::Handle<km::GameObject>& part, bool on);
// Counts `text` from `from` to `to` in whole numbers over `seconds`, tied to `owner`.
void ShowCount(const km::Handle<km::Text>& text, float from, float to, double seconds, km::GameObject* owner);
// Shows the buff badge `badge` with `sprite` and plays its "DoubleTips" clip at 0.8 of its speed;
// returns the clip's length (0 without a badge or clip).
float ShowDoubleTips(const km::Handle<km::Image>& badge, const std::shared_ptr<const km::Sprite>& sprite);
// Shows the interstitial; its close hides `button` and `panel` and then runs `next` (when the
// panel still exists). `button` shows again kButtonFallback seconds later. The level-end report
// goes with the close (`logOnClose`) or at once.
void ShowLevelEndInterstitial(const km::Handle<km::GameObject>& panel, const km::Handle<km::Button>& button,
                              std::function<void()> next, bool logOnClose);

}  // namespace settle
