#include "frame/input/MouseLock.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/core/ServiceRegistry.h"

namespace {

bool& Visible() {
    static bool visible = true;
    static const bool registered = [] {
        km::ServiceRegistry::RegisterReset("MouseLock", km::ResetLayer::Game, [] { MouseLock::Reset(); });
        return true;
    }();
    (void)registered;
    return visible;
}

const bool gRegistered = (Visible(), true);

}  // namespace

void MouseLock::Update() {
    Visible() = false;
}
bool MouseLock::CursorVisible() {
    return Visible();
}
void MouseLock::Reset() {
    Visible() = true;
}

KM_COMPONENT(MouseLock, "MouseLock");
