// PracticeShootView: the machine-gun fire cycle, reloads, hit points, rooms and the practice pause.
#include <algorithm>
#include <cmath>

#include "battle/match/ShootMediator.h"
#include "battle/practice/PausePanelManager.h"
#include "battle/practice/PlayerHpBarCtrl.h"
#include "battle/practice/ReliveAdController.h"
#include "battle/view/PracticeShootView.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "modes/rooms/BaseRoomInfo.h"
#include "modes/rooms/BattleRoomDoorCtrl.h"
#include "modes/rooms/BattleRoomManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/CSAdManager.h"
#include "services/ads/ContrastTest.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/crosshair/CrosshairsMonitor.h"
#include "shooting/effects/CameraShakeEffect.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "targets/manager/TargetManager.h"

using Qel::Util::DragProcessor;

namespace {

constexpr const char* kFireClip = "Fire";
// The round-change period once a round change has come due.
constexpr float kNextRoundChangeTime = 5.0f;

bool TouchFireButton() {
    return ContrastTest::touchBtnShoot || ContrastTest::hengTouchBtnShoot;
}

void SetCrosshair(const km::Handle<CrosshairsMonitor>& c, bool shown) {
    if (CrosshairsMonitor* m = c.Get())
        m->CrossHairState(shown ? CrosshairsMonitor::CrossHairStateType::Show
                                : CrosshairsMonitor::CrossHairStateType::Hide);
}

}  // namespace

// ---- fire cycle ----

void PracticeShootView::InitFireAnimLength() {
    // Sets how long Update waits after a shot before ShootFinished runs. A clip of 0.6 s with a
    // fireSpeed of 1.5 gives 0.4 s. A length of 0 is logged but still stored, so the wait then
    // ends on the next frame that takes any time.
    ArmController* arm = Arm();
    BaseArmView* view = arm ? arm->armView.Get() : nullptr;
    if (!view) return;
    view->SetFireSpeed(1.0f);
    const float length = view->GetAnimLen(kFireClip);
    if (length == 0.0f) km::Log::Errorf("get fire animation error");
    mFireAnimLength = arm->fireSpeed > 0.0f ? length / arm->fireSpeed : length;
}

// The divisions work on the current values, so calls compound: a wait of 0.6 s becomes 0.3 s at
// rate 2 and 0.15 s after a second such call. The negated test also turns away NaN.
void PracticeShootView::OnModifyShootSpeed(float rate) {
    // A rate of 0 or less would stop the gun for good (or run it backwards): ignored.
    if (!(rate > 0.0f)) return;
    ArmController* arm = Arm();
    mFireAnimLength /= rate;
    if (!arm) return;
    arm->shootingDelay /= rate;
    if (BaseArmView* view = arm->armView.Get()) view->SetFireSpeed(rate);
    arm->recoilOffsetTime /= rate;
    Shooter* s = shooter.Get();
    if (AimController* aim = s ? s->aimCtrl.Get() : nullptr)
        aim->InitOffsetData(arm->recoilOffset, arm->recoilOffsetTime);
}

// Begins the wait after a shot: Update adds up frame time and calls ShootFinished once
// mFireAnimLength has passed. The stop flag set here also holds back the round change and the room
// check in Update. The elapsed time is not reset, so a call during a wait does not lengthen it.
void PracticeShootView::OnCheckFireAnimUpdate() {
    mCheckFireAnim = true;
    if (Shooter* s = shooter.Get()) s->isStopShoot = true;
}

void PracticeShootView::ShootFinished() {
    const auto p = Player();
    Shooter* s = shooter.Get();
    if (!p || !s) return;
    if (const std::shared_ptr<ShootData> shot = p->curShoot()) {
        if (s->getNewOrResetArrow(shot->getHited(), shot->targetMat, shot->targetType))
            s->resetPreArrow();
        else
            s->getNewArrow();
    } else {
        s->resetPreArrow();
    }
    ArmController* arm = Arm();
    // An empty clip is filled from what is left: capacity 30 with 12 left gives 12. The count is
    // stored at once, ahead of the fill animation. With infinite ammunition there is no such
    // animation, and the code goes on to OnReload.
    if (p->bulletsInClip <= 0) {
        const int count = std::min(p->currClipCapcity, ArrowsLeft());
        p->bulletsInClip = count;
        if (!p->isInfiniteCartridge) {
            const km::Handle<PracticeShootView> self = GetHandleAs<PracticeShootView>();
            // Without an arm no callback would report the end of the fill, so it is finished
            // directly.
            if (!arm) {
                OnFillBulletsEnd();
                return;
            }
            arm->OnWeaponFill(
                count,
                [self](int cost) {
                    if (PracticeShootView* v = self.Get()) v->OnFillBullets(cost);
                },
                [self] {
                    if (PracticeShootView* v = self.Get()) v->OnFillBulletsEnd();
                });
            return;
        }
    }
    if (arm) arm->OnReload();
    DragProcessor::SetActivated(true);
    s->isStopShoot = false;
}

// ---- reloads ----

bool PracticeShootView::ManualChangeClip() {
    // Answers true when no reload is needed, so the caller may go on at once, and false when one
    // was made, which ends in OnFillBulletsEnd. With capacity 30, 100 left and 18 in the clip,
    // need is 12; with 10 left it is -8 and nothing is loaded.
    const auto p = Player();
    if (!p || p->isInfiniteCartridge) return true;
    const int full = std::min(p->currClipCapcity, ArrowsLeft());
    const int need = full - p->bulletsInClip;
    if (need <= 0) return true;
    Shooter* s = shooter.Get();
    if (!mChangingRoom) {
        DragProcessor::SetActivated(false);
        if (s) s->isStopShoot = true;
    }
    p->bulletsInClip = full;
    ArmController* arm = Arm();
    if (!arm) {
        OnFillBulletsEnd();
        return false;
    }
    const km::Handle<PracticeShootView> self = GetHandleAs<PracticeShootView>();
    arm->OnWeaponFill(
        need,
        [self](int cost) {
            if (PracticeShootView* v = self.Get()) v->OnFillBullets(cost);
        },
        [self] {
            if (PracticeShootView* v = self.Get()) v->OnFillBulletsEnd();
        });
    return false;
}

void PracticeShootView::OnChangeMagazine() {
    const Shooter* s = shooter.Get();
    const ArmController* arm = Arm();
    const BaseArmView* view = arm ? arm->armView.Get() : nullptr;
    // A running reload keeps isStopShoot set, so pressing again during it has no effect. The
    // answer of ManualChangeClip is not needed, as nothing follows the reload here.
    if (!Alive() || isPause || !s || s->isStopShoot || !view || !view->isManualFill()) return;
    ManualChangeClip();
}

void PracticeShootView::OnFillBullets(int cost) {
    SetCrosshair(crosshair, false);
    km::ClipPlayer* clip = clipAnimation.Get();
    if (clip) clip->Play(kReloadClip);
    const auto p = Player();
    const ArmController* arm = Arm();
    if (!p || !clip || !arm || arm->changeMagazineSpeed <= 0.0f) return;
    const int capacity = p->currClipCapcity;
    if (cost <= 0 || cost > capacity) return;
    const double t = clip->GetStateLength(kReloadClip) / arm->changeMagazineSpeed;
    if (km::Image* fill = magazineClipImg.Get()) {
        const km::Handle<km::Image> img = fill->GetHandleAs<km::Image>();
        km::Tweens::To(
            GetGameObject(),
            [img] {
                const km::Image* i = img.Get();
                return i ? i->GetFillAmount() : 0.0f;
            },
            [img](float v) {
                if (km::Image* i = img.Get()) i->SetFillAmount(v);
            },
            1.0f, t);
    }
    const km::Handle<km::Text> text = remainBullets;
    // Counts the text up by the loaded rounds: capacity 30 and cost 12 run from 18 to 30. Rounding
    // up shows 19 as soon as the value passes 18.
    km::Tweens::Value(
        static_cast<float>(capacity - cost), static_cast<float>(capacity), t,
        [text](float v) {
            if (km::Text* tx = text.Get()) tx->SetText(std::to_string(static_cast<int>(std::ceil(v))));
        },
        GetGameObject());
}

void PracticeShootView::OnFillBulletsEnd() {
    Shooter* s = shooter.Get();
    const Bow_Anim bow = TouchFireButton() ? Bow_Anim::end : Bow_Anim::pull;
    // Three ways back into play: a room change goes straight to the aim with checkCrossHair set; a
    // drag or a touched fire button also returns to the aim; otherwise the arm goes to idle first,
    // and the scope camera is set up when that callback arrives. Input and shooting are enabled in
    // each of them.
    if (s) {
        if (mChangingRoom) {
            s->SetStatusAimMachinegun();
            s->PlayBowAnimation(bow);
            DragProcessor::SetActivated(true);
            s->isStopShoot = false;
            s->checkCrossHair = true;
        } else if (DragProcessor::IsDragging() || TouchFireButton()) {
            DragProcessor::SetActivated(true);
            s->SetStatusAimMachinegun();
            s->isStopShoot = false;
            s->PlayBowAnimation(bow);
        } else {
            s->checkCrossHair = true;
            DragProcessor::SetActivated(true);
            s->isStopShoot = false;
            if (ArmController* arm = Arm()) {
                const km::Handle<Shooter> sh = shooter;
                const auto p = Player();
                const int weaponId = p && p->weapon() ? p->weapon()->id : 0;
                arm->OnIdle([sh, weaponId] {
                    if (Shooter* sr = sh.Get()) {
                        sr->InitScopeCam(weaponId);
                        if (sr->OnShotgunIdle) sr->OnShotgunIdle();
                    }
                });
            }
        }
    }
    if (km::ClipPlayer* clip = clipAnimation.Get()) {
        clip->Stop(kReloadClip);
        if (clip->GetTransform().GetChildCount() > 0)
            clip->GetTransform().GetChild(0)->GetGameObject()->SetActive(false);
    }
    // Reached on each path above, even without a shooter, so the crosshair hidden by OnFillBullets
    // comes back.
    SetCrosshair(crosshair, true);
}

void PracticeShootView::ShowCurBullets() {
    const auto p = Player();
    if (!p) return;
    km::Image* fill = magazineClipImg.Get();
    km::Text* text = remainBullets.Get();
    if (p->isInfiniteCartridge) {
        if (fill) fill->SetFillAmount(1.0f);
        if (text) text->SetText(std::to_string(p->currClipCapcity));
        return;
    }
    // 12 of 30 rounds fill 0.4 of the image. A negative count is shown as 0, and a capacity of 0
    // gives an empty image instead of a division by 0.
    const int n = std::max(0, p->bulletsInClip);
    if (fill) fill->SetFillAmount(p->currClipCapcity > 0 ? static_cast<float>(n) / p->currClipCapcity : 0.0f);
    if (text) text->SetText(std::to_string(n));
}

// ---- hit points ----

void PracticeShootView::ShowCurHp() {
    const auto p = Player();
    if (PlayerHpBarCtrl* bar = playHp.Get())
        bar->SetPlayerHp(static_cast<float>(std::max(0, p ? p->curHp : 0)));
}

void PracticeShootView::OnPlayerBeAttack(int damage, bool isZombie) {
    const auto p = Player();
    // Hits on a player with no points left are dropped, so a death, or a relive offer that is
    // still open, is not started twice.
    if (!p || p->curHp <= 0) return;
    p->curHp -= damage;
    ShowCurHp();
    if (p->curHp <= 0) {
        CSAdManager& ads = CSAdManager::Instance();
        // The tests run from left to right and stop at the first false one, so AdManager is asked
        // for a loaded ad only after it reports being initialized. If the offer cannot be built,
        // the panel is destroyed and the death takes its normal course.
        if (!ads.useReliveAD && ads.CanPlayLevelUpAD() && AdManager::IsInitialized() &&
            AdManager::HasLoadedRewardedAd()) {
            km::GameObject* panel = UnPackTemplates::Instantiate(std::string(ResourcePaths::RelivePanel));
            ReliveAdController* offer =
                panel ? panel->GetComponentInChildren<ReliveAdController>(true) : nullptr;
            if (offer) {
                panel->GetTransform().SetParent(&GetTransform(), false);
                offer->Show(this);
                DragProcessor::SetActivated(false);
                if (Shooter* s = shooter.Get()) s->isStopShoot = true;
                km::Time::SetTimeScale(0.0);
                return;
            }
            if (panel) km::GameObject::Destroy(panel);
        }
        PlayerRealDead();
        return;
    }
    if (fenceHitReaction) fenceHitReaction();
    // A flash that is still playing is not restarted, and pawPrint then keeps the state chosen by
    // the earlier hit.
    if (km::ClipPlayer* flash = attackedAni.Get(); flash && !flash->IsPlaying(kHitFlashClip)) {
        if (km::GameObject* paw = pawPrint.Get()) paw->SetActive(isZombie);
        if (km::AnimationState* state = flash->GetState(kHitFlashClip)) state->SetSpeed(kHitFlashSpeed);
        flash->Play(kHitFlashClip);
    }
    if (Shooter* s = shooter.Get())
        if (CameraShakeEffect* shake = s->cameraShakeEffect.Get()) shake->Begin();
    PlaySoundLater(playerHitSound, kSoundDelay);
}

void PracticeShootView::PlayerRealDead() {
    if (fenceDeathReaction) fenceDeathReaction();
    if (mMediator) mMediator->MatchEnd();
    PlaySoundLater(playerDeadSound, kSoundDelay);
}

void PracticeShootView::PlayerRelive() {
    // With this flag set, the next lethal hit skips the offer and goes to PlayerRealDead.
    // Restoring curHp below is what lets OnPlayerBeAttack count hits again.
    CSAdManager::Instance().useReliveAD = true;
    DragProcessor::SetActivated(true);
    if (Shooter* s = shooter.Get()) s->isStopShoot = false;
    km::Time::SetTimeScale(1.0);
    if (const auto p = Player()) p->curHp = p->MaxHp;
    ShowCurHp();
}

// ---- rooms ----

void PracticeShootView::OnCheckMatchend() {
    const auto p = Player();
    if (!p || !targetMgr) return;
    // Moving the timer up to the full period ends the round early: with a period of 20 s the next
    // frame brings it above 20, and Update changes the round once the shooter is free.
    if (p->curRound < p->maxRoundIndex && targetMgr->CheckAllMonsterAndBullets(p->curRound))
        mRoundDeltaTime = mChangeRoundTime;
}

void PracticeShootView::OnRoundChanged() {
    const auto p = Player();
    if (!p) return;
    ++p->curRound;
    mRoundDeltaTime = 0.0f;
    if (targetMgr) {
        targetMgr->ResetRoundTargets(p->curRound);
        targetMgr->showRoundTarget(p->curRound);
    }
}

void PracticeShootView::OnChangeRoom() {
    BaseRoomInfo* room = BattleRoomManager::Instance().roomInfo;
    BattleRoomDoorCtrl* door = room ? room->bossDoorNode.Get() : nullptr;
    if (!door) return;
    if (targetMgr) targetMgr->PickUpItem();
    if (km::Button* pause = btn_Pause.Get()) pause->interactable = false;
    // A room change opens the boss door with no wave: it stays open.
    const float length = door->OnOpenTheDoor(-1);
    const km::Handle<PracticeShootView> self = GetHandleAs<PracticeShootView>();
    // Waits for the door's opening time, so the weapon is laid down and the walking sound begins
    // once the door is open. The view is looked up again, as it may be gone by then.
    corvane::Game::DelayedCall(
        [self] {
            PracticeShootView* v = self.Get();
            if (!v) return;
            if (ArmController* arm = v->Arm())
                if (BaseArmView* view = arm->armView.Get()) view->LayDown();
            if (!DragProcessor::IsDragging())
                if (Shooter* s = v->shooter.Get()) s->PlayBowAnimation(Bow_Anim::end);
            if (v->playerWalkSound)
                Qel::Sound::SoundManager::Instance().PlayClip(v->playerWalkSound, true,
                                                              Qel::Sound::MuteType::SoundEff);
        },
        length, this);
}

void PracticeShootView::Update() {
    if (!Alive()) return;
    Shooter* s = shooter.Get();
    const float dt = static_cast<float>(km::Time::DeltaTime());
    if (mCheckFireAnim) {
        mFireAnimDeltaTime += dt;
        if (mFireAnimDeltaTime > mFireAnimLength) {
            mFireAnimDeltaTime = 0.0f;
            mCheckFireAnim = false;
            // Input is turned off before ShootFinished because that call turns it on again itself,
            // at once or, when it starts a reload, at the end of the fill.
            DragProcessor::SetActivated(false);
            ShootFinished();
        }
    }
    const auto p = Player();
    const int maxRound = mMediator ? mMediator->MaxRound : 0;
    // A period of 0 or less turns timed round changes off. The timer keeps running while the
    // shooter is busy, so an overdue change happens on the first free frame.
    if (mChangeRoundTime > 0.0f && p && p->curRound < maxRound) {
        mRoundDeltaTime += dt;
        if (mRoundDeltaTime > mChangeRoundTime && s && !s->bulletFlying && !s->isStopShoot) {
            mChangeRoundTime = kNextRoundChangeTime;
            OnRoundChanged();
        }
    }
    // Setting isStopShoot makes this block's own condition false, so it does not repeat on the
    // next frame. mChangingRoom must be set before ManualChangeClip, which reads it, as does
    // OnFillBulletsEnd later.
    if (mIsMatching && s && !s->bulletFlying && !s->isStopShoot) {
        s->isStopShoot = true;
        if (BattleRoomManager::Instance().isFinishAllRoom()) {
            s->PlayBowAnimation(Bow_Anim::idle);
            if (mMediator) mMediator->MatchEnd();
            PlaySoundLater(playerWinSound, kSoundDelay);
        } else {
            mChangingRoom = true;
            if (ManualChangeClip()) OnChangeRoom();
        }
    }
}

// ---- the practice pause ----

void PracticeShootView::OnClickPause() {
    // One call pauses and the next resumes. isPause changes at once, while the time scale drops to
    // 0 only after the fade-in length plus kPauseMargin, which leaves the panel's clip time to
    // finish.
    Shooter* s = shooter.Get();
    const km::Handle<PracticeShootView> self = GetHandleAs<PracticeShootView>();
    if (!isPause) {
        isPause = true;
        DragProcessor::SetActivated(false);
        if (s) s->isStopShoot = true;
        // The panel is searched for once and then kept; its close button resumes through the link
        // back to this view.
        if (!pausePanelMgr.Get())
            if (PausePanelManager* found = km::SceneManager::FindFirst<PausePanelManager>(true)) {
                pausePanelMgr = found->GetHandleAs<PausePanelManager>();
                found->praShootView = self;
            }
        PausePanelManager* panel = pausePanelMgr.Get();
        const float length = panel ? panel->OnPause() : 0.0f;
        // A resume still fading out must not open the input under the new pause.
        resumeCall_.Kill();
        pauseCall_ = km::Tweens::DelayedCall(GetGameObject(), length + kPauseMargin,
                                             [] { km::Time::SetTimeScale(0.0); });
        return;
    }
    isPause = false;
    // A pause still fading in must not stop the game after this resume.
    pauseCall_.Kill();
    // Restored before the delayed call is made, because that call runs on game time and would not
    // come due at scale 0.
    km::Time::SetTimeScale(1.0);
    PausePanelManager* panel = pausePanelMgr.Get();
    const float length = panel ? panel->OnResume() : 0.0f;
    resumeCall_ = km::Tweens::DelayedCall(GetGameObject(), length + kPauseMargin, [self] {
        PracticeShootView* v = self.Get();
        if (!v) return;
        DragProcessor::SetActivated(true);
        if (Shooter* sh = v->shooter.Get()) sh->isStopShoot = v->isPause;
    });
}

PausePanelManager* PracticeShootView::CreatPausePanel() {
    // Answers null if the template or its panel component is missing. pausePanelMgr is not set
    // here; the caller gets the pointer, and OnClickPause otherwise looks for a panel in the
    // scene.
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::PausePanelCS));
    PausePanelManager* panel = obj ? obj->GetComponentInChildren<PausePanelManager>(true) : nullptr;
    if (panel) panel->praShootView = GetHandleAs<PracticeShootView>();
    return panel;
}
