#pragma once
// AppProxy: the object the platform SDK calls back, a proxy implementing "com.ravelt.IAppProxy"
// by method name over the Java call bridge. Each callback raises its EventAgent event with its
// arguments in the same order (EventAgent.h lists them); the click callbacks answer like the
// others. The billing callbacks parse their JSON first, on the calling thread: text that is not
// a JSON object writes one log line naming the callback and raises nothing.
// "triggerMediaSourceTracked" raises its event at once on the calling thread.
// A method the proxy does not know writes one error line and answers nothing.

#include <string_view>

#include "engine/jbridge/JValue.h"

class AppProxy {
public:
    // A new proxy object (RaveltProxy::Init hands the one the game makes to the SDK).
    static km::jni::Ref Make();
    // Answers one callback by name (what the proxy object does when the SDK calls it).
    static km::jni::Value Dispatch(std::string_view method, std::span<const km::jni::Value> args);
};
