/*
 * Subscribes one set of up to three handlers to the shared drag events and remembers a token for
 * each, by which Clear and OnDestroy take them out again.
 */
#include "frame/input/InputManager.h"

#include "engine/content/ComponentRegistry.h"

#include <utility>

namespace Qel::Util {

void InputManager::SetEvent(StartFn inputStart, StepFn inputIng, EndFn inputEnd) {
    // Must come first: once the tokens are overwritten, the old handlers could no longer be
    // removed. It also switches activation off, so SetActivated has to follow.
    Clear();
    SetActivated(true);
    m_actionInputStart = std::move(inputStart);
    m_actionInputIng = std::move(inputIng);
    m_actionInputEnd = std::move(inputEnd);
    const km::Handle<km::Component> self = GetHandle();
    if (m_actionInputStart) startToken_ = OnDragStart().Add(m_actionInputStart, self);
    if (m_actionInputIng) stepToken_ = OnDragging().Add(m_actionInputIng, self);
    if (m_actionInputEnd) endToken_ = OnDragEnd().Add(m_actionInputEnd, self);
}

void InputManager::Clear() {
    // The flag is shared, so this stops detection for every DragProcessor.
    SetActivated(false);
    OnDragStart().Remove(startToken_);
    OnDragging().Remove(stepToken_);
    OnDragEnd().Remove(endToken_);
    // Token 0 is ignored by Remove, which makes a repeated Clear or a later OnDestroy harmless.
    startToken_ = stepToken_ = endToken_ = 0;
    m_actionInputStart = nullptr;
    m_actionInputIng = nullptr;
    m_actionInputEnd = nullptr;
}

void InputManager::ForceDragging() {
    StartDragging();
}

// The handlers are dropped by their binding already; this only frees their slots early.
void InputManager::OnDestroy() {
    OnDragStart().Remove(startToken_);
    OnDragging().Remove(stepToken_);
    OnDragEnd().Remove(endToken_);
}

}  // namespace Qel::Util

KM_COMPONENT(Qel::Util::InputManager, "InputManager",
             km::Op("ForceDragging", &Qel::Util::InputManager::ForceDragging),
             km::Op("Clear", &Qel::Util::InputManager::Clear));
