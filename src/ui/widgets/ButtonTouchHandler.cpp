/*
 * Switches an overlay object on at pointer down and off at pointer up; go is looked up for each
 * event, so it may be destroyed between the two.
 */
#include "ui/widgets/ButtonTouchHandler.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

void ButtonTouchHandler::OnPointerDown(const km::PointerEvent&) {
    if (km::GameObject* overlay = go.Get()) overlay->SetActive(true);
}

void ButtonTouchHandler::OnPointerUp(const km::PointerEvent&) {
    if (km::GameObject* overlay = go.Get()) overlay->SetActive(false);
}

KM_COMPONENT(ButtonTouchHandler, "ButtonTouchHandler", km::Field("go", &ButtonTouchHandler::go));
