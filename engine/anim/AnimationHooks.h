#pragma once
// AnimationHooks: the two plugs through which clips reach components they know only by name.
//
//   EventInvoker    called for every crossed animation event with the object that plays the clip
//                   (the clip player's or animator's object), the operation name and the
//                   argument. Returns true when some component of the object took the call.
//   PropertySetter  called while a clip is sampled, for every curve on a component float
//                   property: the target object (the curve's path below the player), the
//                   component type name as written in the clip (e.g. "CanvasGroup", "Image"), the
//                   property name (e.g. "alpha", "color.a") and the value. Returns true when the
//                   object had such a component and field.
//
// The component registry installs both when it is made (and again after a ServiceRegistry reset,
// which clears them). Without an invoker events are dropped silently; an invoker that returns
// false logs one warning per call ("animation event '<op>' on '<object>' has no receiver").
// Without a setter property curves do nothing; a setter that returns false logs one warning per
// bound curve (the curve is then skipped until the clip is bound again).

#include <functional>
#include <string_view>

#include "engine/anim/AnimationEvent.h"

namespace km {

class GameObject;

using EventInvoker = std::function<bool(GameObject& target, std::string_view op, const EventArg& arg)>;
using PropertySetter = std::function<bool(GameObject& target, std::string_view componentType,
                                          std::string_view property, float value)>;

class AnimationHooks {
public:
    static void SetEventInvoker(EventInvoker invoker);
    static void SetPropertySetter(PropertySetter setter);
    static bool HasEventInvoker();
    static bool HasPropertySetter();

    // Engine internal: used by clip players and animators.
    static bool InvokeEvent(GameObject& target, const AnimationEvent& e);
    static bool SetProperty(GameObject& target, std::string_view componentType, std::string_view property,
                            float value);

    static void Reset();
};

}  // namespace km
