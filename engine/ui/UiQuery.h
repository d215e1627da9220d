#pragma once
// UiQuery: finding UI objects by path, for scripted input and tools.
// A path names an object by the names from a root object down, separated by '/' (a leading '/'
// is allowed): "ShootRootPanel(Clone)/Bottom/btnChange". Roots of every loaded scene and of the
// keep-across-loads scene are searched; every object along every matching branch counts, so a
// path that fits more than one object is ambiguous.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace km {

class GameObject;

class UiQuery {
public:
    // The one live object at `path`; null with `error` set ("no object at path ...",
    // "path ... is ambiguous (N objects)") otherwise.
    static GameObject* FindByPath(std::string_view path, std::string& error);
    // The screen point of the centre of the object's rectangle at `path` (through its canvas's
    // event camera). False with `error` set for an unknown or ambiguous path or an object
    // without a RectTransform.
    static bool ScreenCenterOfPath(std::string_view path, glm::vec2& center, std::string& error);
    // ScreenCenterOfPath as the input script player's button resolver
    // (InputScriptPlayer::SetButtonResolver): nothing for an unknown or ambiguous path.
    static std::function<std::optional<glm::vec2>(std::string_view path)> ButtonResolver();

    // Every live object that fits `pattern`, a path in which a '*' segment stands for any chain
    // of zero or more objects ("*/btnContinue" fits a root named btnContinue as well as any
    // object of that name below a root); without '*' the same objects FindByPath sees. Each
    // object once, in search order.
    static std::vector<GameObject*> FindAllByPattern(std::string_view pattern);
    // The screen centre of the one tappable button that fits `pattern`: of the objects that fit,
    // exactly one must be active in the hierarchy and carry an interactable Button, and the UI
    // ray cast at its centre must reach it first (the topmost hit is the button or an object
    // below it). Nothing otherwise: none, several, or one that something covers.
    static std::optional<glm::vec2> TappableButtonCenter(std::string_view pattern);
    // TappableButtonCenter as the input script player's wait resolver
    // (InputScriptPlayer::SetWaitResolver).
    static std::function<std::optional<glm::vec2>(std::string_view path)> TappableButtonResolver();
};

}  // namespace km
