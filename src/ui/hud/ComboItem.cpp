/*
 * Starts the combo word's flight and supplies the callback that puts the word back into its
 * controller's list for reuse.
 */
#include "ui/hud/ComboItem.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "ui/hud/FightFloatingWordContrl.h"
#include "ui/hud/FloatingWordFlight.h"

void ComboItem::PalyFloatAni(const glm::vec3& mHitPos) {
    const km::Handle<ComboItem> self = GetHandleAs<ComboItem>();
    // The clip player assigned in the template wins; otherwise the one on this object is used.
    km::ClipPlayer* clip = ani.Get() ? ani.Get() : GetGameObject()->GetComponent<km::ClipPlayer>();
    FloatingWordFlight::Play(GetGameObject(), clip, kClip,
                             FloatingWordFlight::Mapping{mCamera, width, Height},
                             mHitPos + glm::vec3(0.0f, 1.0f, 0.0f), [self] {
                                 // The item may be gone when the callback runs, hence the handle.
                                 // Without a controller the word is still hidden but not parked.
                                 ComboItem* item = self.Get();
                                 if (!item) return;
                                 item->GetGameObject()->SetActive(false);
                                 if (FightFloatingWordContrl* owner = item->floatContrl.Get())
                                     owner->comboItemList.push_back(self);
                             });
}

KM_COMPONENT(ComboItem, "ComboItem", km::Field("ani", &ComboItem::ani), km::Field("rect", &ComboItem::rect));
