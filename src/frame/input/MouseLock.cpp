/*
 * Keeps one flag shared by all components: any component's Update turns it false, and Reset puts
 * it back to true.
 */
#include "frame/input/MouseLock.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"

namespace {

bool& Visible() {
    static km::Resettable<bool> visible("MouseLock", km::ResetLayer::Game, [] { return true; });
    return *visible;
}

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
