/*
 * Runs a guide card: one clip on entry, then a looping stage with the close button scaled in,
 * until a click destroys the card. The delayed step and the click both reach the card through a
 * handle.
 */
#include "menu/guide/NewGuidance.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void NewGuidance::Start() {
    if (km::Button* button = btnClose.Get()) {
        // The button keeps this listener, so it holds a handle: Get() gives null once the card is
        // gone.
        const km::Handle<NewGuidance> self = GetHandleAs<NewGuidance>();
        button->OnClick().Add([self] {
            if (NewGuidance* card = self.Get()) card->Close();
        });
    }
}

void NewGuidance::PlayAni() {
    km::ClipPlayer* player = GetGameObject()->GetComponent<km::ClipPlayer>();
    // Replaces any player set before, and is emptied when the object has none.
    ani = player ? player->GetHandleAs<km::ClipPlayer>() : km::Handle<km::ClipPlayer>();
    if (!player) return;
    player->Play(kStart);
    const km::Handle<NewGuidance> self = GetHandleAs<NewGuidance>();
    // The wait is the entry clip's own length, so a longer clip delays the button and the second
    // clip equally.
    km::Tweens::DelayedCall(GetGameObject(), player->GetStateLength(kStart), [self] {
        NewGuidance* card = self.Get();
        if (!card) return;
        if (km::Button* button = card->btnClose.Get())
            km::Tweens::Scale(button->GetGameObject(), glm::vec3(1.0f), kButtonScaleTime);
        if (km::ClipPlayer* clips = card->ani.Get()) clips->Play(kLoop);
    });
}

void NewGuidance::Close() {
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(NewGuidance, "NewGuidance", km::Field("btnClose", &NewGuidance::btnClose),
             km::Field("ani", &NewGuidance::ani), km::Op("Close", &NewGuidance::Close),
             km::Op("PlayAni", &NewGuidance::PlayAni));
