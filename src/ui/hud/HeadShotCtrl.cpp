/*
 * Counts head shots on the player and shows the total on a label that hides itself. OnHeadShot
 * starts or refreshes the label and restarts the clock that Update runs down.
 */
#include "ui/hud/HeadShotCtrl.h"

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "shooting/player/PlayerInfo.h"

void HeadShotCtrl::ShowCount(int count) {
    if (km::Text* t = headShotCount.Get()) t->SetText(fmt::format("x{0}", count));
}

void HeadShotCtrl::OnHeadShot(const std::shared_ptr<PlayerInfo>& CurPlayer) {
    if (!CurPlayer) return;
    isShow = true;
    curTime = 0.0f;
    // The old count is shown before the increment, so it stands during the opening clip: a player
    // at 2 sees x2, then x3. At 0 the text is left alone.
    if (CurPlayer->headShot != 0) ShowCount(CurPlayer->headShot);
    CurPlayer->headShot += 1;
    km::GameObject* group = point.Get();
    km::ClipPlayer* ani = mAni.Get();
    if (group && group->IsActiveSelf()) {
        if (ani) ani->Play(kTextClip);
        ShowCount(CurPlayer->headShot);
        return;
    }
    if (group) group->SetActive(true);
    if (ani) ani->Play(kShowClip);
    const km::Handle<HeadShotCtrl> self = GetHandleAs<HeadShotCtrl>();
    // The weak pointer keeps the delay from prolonging the player's life. The count is read when
    // the delay ends, so head shots made during the clip are included.
    const std::weak_ptr<PlayerInfo> player = CurPlayer;
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), ani ? ani->GetStateLength(kShowClip) : 0.0f,
                            [self, player] {
                                HeadShotCtrl* c = self.Get();
                                if (!c) return;
                                if (km::ClipPlayer* a = c->mAni.Get()) a->Play(kTextClip);
                                if (const auto p = player.lock()) c->ShowCount(p->headShot);
                            });
}

void HeadShotCtrl::Update() {
    if (!isShow) return;
    curTime += static_cast<float>(km::Time::DeltaTime());
    // OnHeadShot sets curTime to 0, so each hit starts the full wait again.
    if (curTime < timer) return;
    curTime = 0.0f;
    isShow = false;
    if (km::GameObject* group = point.Get()) group->SetActive(false);
}

KM_COMPONENT(HeadShotCtrl, "HeadShotCtrl", km::Field("headShotCount", &HeadShotCtrl::headShotCount),
             km::Field("mAni", &HeadShotCtrl::mAni), km::Field("point", &HeadShotCtrl::point),
             km::Field("timer", &HeadShotCtrl::timer));
