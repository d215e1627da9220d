/*
 * Attaches a finger made from a template to this object as soon as it awakes.
 */
#include "menu/guide/FingerGuide.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"

void FingerGuide::Awake() {
    km::GameObject* finger = UnPackTemplates::Instantiate(std::string(ResourcePaths::FingerGuide));
    if (!finger) return;
    km::Transform& self = GetTransform();
    finger->GetTransform().SetParent(&self, false);
    // Set after parenting, since this replaces the position that the template's kept local values
    // would give.
    finger->GetTransform().SetPosition(self.GetPosition());
}

KM_COMPONENT(FingerGuide, "FingerGuide");
