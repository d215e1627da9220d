/*
 * Removes an object and can leave a destroyed copy in its place. Contact and pointer press each
 * have their own switch, and both end in ToDestroy, which is also registered as an operation.
 */
#include "targets/props/IIIDB_Destroyer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void IIIDB_Destroyer::OnContactEnter(const km::ContactInfo&) {
    if (OnCollision) ToDestroy();
}

void IIIDB_Destroyer::OnPointerDown(const km::PointerEvent&) {
    if (OnMouseClick) ToDestroy();
}

void IIIDB_Destroyer::ToDestroy() {
    km::GameObject* self = GetGameObject();
    // The flag prevents a second copy if ToDestroy runs again while the object still exists.
    // Without a prefab it stays false.
    if (!destroyed && DestroyedPrefab) {
        const km::Transform& t = self->GetTransform();
        // Position and rotation go in with the call; the scale has to be copied afterwards.
        if (km::GameObject* copy = km::Instantiate(*DestroyedPrefab, t.GetPosition(), t.GetRotation()))
            copy->GetTransform().SetLocalScale(t.GetLocalScale());
        destroyed = true;
    }
    km::GameObject::Destroy(self);
}

KM_COMPONENT(IIIDB_Destroyer, "IIIDB_Destroyer", km::Field("OnCollision", &IIIDB_Destroyer::OnCollision),
             km::Field("OnMouseClick", &IIIDB_Destroyer::OnMouseClick),
             km::Field("DestroyedPrefab", &IIIDB_Destroyer::DestroyedPrefab),
             km::Field("destroyed", &IIIDB_Destroyer::destroyed),
             km::Op("ToDestroy", &IIIDB_Destroyer::ToDestroy));
