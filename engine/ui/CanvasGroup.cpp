/*
 * Walks from an object up to its root, folding the settings of the active groups it meets into one
 * effect.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace km {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* obj) {
    Effect e;
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->GetParent()) {
        groups.clear();
        t->GetGameObject()->GetComponents<CanvasGroup>(groups);
        bool stop = false;
        for (CanvasGroup* g : groups) {
            if (!g->IsActiveAndEnabled()) continue;
            // Nested alphas of 0.5 and 0.5 give 0.25.
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            if (g->ignoreParentGroups) stop = true;
        }
        // Tested after the inner loop, so other groups on the same object still count.
        if (stop) break;
    }
    return e;
}

}  // namespace km
