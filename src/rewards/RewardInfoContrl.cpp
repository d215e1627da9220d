/*
 * Runs two reward flows inside a battle. In the first, Init picks a kind of help, Update offers it
 * through the ad button, a granted ad opens the window, and receiving plays the closing clip, then
 * applies the help and resumes the game. In the second, OnObtainsTheReward shows the prize stored
 * for the level and, for a weapon, swaps it in as a trial. The steps are chained by clip lengths
 * and tween callbacks, each holding a handle, so a chain stops quietly if the component goes away.
 * `Type` decides the window's content and the grant, and the grants share the flying `go_ball`.
 */
#include "rewards/RewardInfoContrl.h"

#include <string>

#include "battle/StaticObjectManager.h"
#include "battle/match/ShootMediator.h"
#include "battle/view/PauseCtrl.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "modes/CountDownGameManager.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/AdManager.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/hud/WeaponSystermEnter.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "targets/manager/TargetManager.h"
#include "ui/UIManager.h"
#include "ui/hud/TargetStateContrlUI.h"

namespace {

using Rule = Global::Enum_ConstraintType;
using Kind = Enum_RewardItemType;

// Can be null while no table data is loaded; the callers check it.
corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

Qel::Data::PlayerProxy* Proxy() {
    // Without a core there is no proxy, and callers then fall back to the values they already
    // hold.
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

void PlaySound(Qel::Sound::SoundEnum se) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
}

float LengthOf(const km::Handle<km::ClipPlayer>& player, const char* clip) {
    km::ClipPlayer* p = player.Get();
    // A missing player counts as length 0, so a step timed by the clip is still scheduled, just
    // without the wait.
    return p ? p->GetStateLength(clip) : 0.0f;
}

void PlayClip(const km::Handle<km::ClipPlayer>& player, const char* clip) {
    if (km::ClipPlayer* p = player.Get()) p->Play(clip);
}

glm::vec3 WorldOf(const km::Handle<km::GameObject>& h) {
    km::GameObject* o = h.Get();
    // An empty handle yields the world origin, which then becomes the target of the move.
    return o ? o->GetTransform().GetPosition() : glm::vec3(0.0f);
}

}  // namespace

// For a shotgun the time rule wins over the round count: a timed level gives Time, an untimed one
// with 3 rounds gives AttackRange, and with 0 rounds Bullet. A rifle gives Bullet even on a timed
// level. Any other weapon gives none, which stops Update from making an offer.
Kind RewardInfoContrl::KindOf(int fittedWeapon, int constraintType, int maxRound) {
    if (fittedWeapon == static_cast<int>(WeaponType::Shotgun)) {
        if (constraintType == static_cast<int>(Rule::Time)) return Kind::Time;
        return maxRound != 0 ? Kind::AttackRange : Kind::Bullet;
    }
    if (fittedWeapon == static_cast<int>(WeaponType::Riflt)) return Kind::Bullet;
    return Kind::none;
}

void RewardInfoContrl::Awake() {
    // Init runs before `currLevel` is set below. It reads the chosen level from the proxy itself
    // and uses `currLevel` only when there is no proxy.
    Init();
    const km::Handle<RewardInfoContrl> me = GetHandleAs<RewardInfoContrl>();
    if (km::Button* b = btnAD.Get())
        b->OnClick().Add([me] {
            if (RewardInfoContrl* r = me.Get()) r->OnClickAD();
        });
    if (km::Button* b = btn_receive.Get())
        b->OnClick().Add([me] {
            if (RewardInfoContrl* r = me.Get()) r->OnReceive();
        });
    if (const Qel::Data::PlayerProxy* p = Proxy()) {
        currLevel = p->param().choosenFieldID;
        // A nonzero cell index marks the run as a dungeon, which makes Update return before it
        // offers or holds anything.
        isDungon = p->param().cellIndex != 0;
    }
    // The button starts hidden; Update shows it when an offer is possible.
    if (km::Button* b = btnAD.Get()) b->GetGameObject()->SetActive(false);

    // The ad button helper gets this component as owner and the same button that Update shows. Its
    // own tip is only a log line, so the player sees no message from it.
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = btnAD;
    ad_.needsInit = true;
    ad_.timeout = RewardedAdButton::kNoTimer;
    ad_.adTimeout = 3.0f;
    ad_.tag = "";
    ad_.type = RewardedAdType::IN_BATTLE;
    ad_.report = RewardedAdButton::Report::EveryResult;
    ad_.tip = RewardedAdButton::Tip::Own;
    ad_.ownTip = [] { km::Log::Info("can not get ad"); };
    ad_.onGranted = [me] {
        RewardInfoContrl* r = me.Get();
        if (!r) return;
        // The button goes away before the window opens. Update has cleared `isLoadedReward` by the
        // time the button is shown, so its next poll does not bring the button back.
        if (km::Button* b = r->btnAD.Get()) b->GetGameObject()->SetActive(false);
        r->OpenWindow();
    };
}

void RewardInfoContrl::Init() {
    corvane::TableData* tables = Tables();
    const Qel::Data::PlayerProxy* p = Proxy();
    const int level = p ? p->param().choosenFieldID : currLevel;
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level) : nullptr;
    // Without a level row `Type` and the button's picture stay as they were.
    if (!row) return;
    const corvane::ChallengeDataDefine* challenge = tables->GetChallengeDataByID(level);
    ShootView* v = View();
    // A missing view counts as 0 rounds, which turns an untimed shotgun level into Bullet instead
    // of AttackRange.
    const int rounds = v ? v->GetMaxRound(level) : 0;
    Type = KindOf(row->fittedWeapon, challenge ? challenge->ConstraintType : 0, rounds);
    km::SpriteRef picture;
    switch (Type) {
        case Kind::Time:
            picture = sprite_time;
            break;
        case Kind::AttackRange:
            picture = sprite_attackRange;
            break;
        case Kind::Bullet:
            picture = sprite_bullet;
            break;
        case Kind::none:
            km::Log::Info("weapon type error");
            return;
    }
    // The picture tells the player which help the ad brings. It is set on the Image of the
    // button's own object, with the size taken from the new sprite.
    if (km::Button* b = btnAD.Get())
        if (auto* img = b->GetGameObject()->GetComponent<km::Image>()) {
            img->SetSprite(picture);
            img->SetNativeSize();
        }
}

void RewardInfoContrl::Update() {
    t += static_cast<float>(km::Time::DeltaTime());
    if (isDungon) return;
    // The offer is polled once every `flag` seconds instead of on each frame; `t` restarts from 0
    // whether or not the offer is made.
    if (t >= flag) {
        t = 0.0f;
        ShootView* v = View();
        // On a timed level the offer also waits until the view's timer is enabled; other levels
        // skip that condition.
        const bool timed = ConstraintType() == static_cast<int>(Rule::Time);
        // No help kind, no offer: the ad would grant nothing.
        if (isLoadedReward && Type != Kind::none && currLevel >= rewardLevel && AdManager::IsInitialized() &&
            AdManager::HasLoadedRewardedAd() && (!timed || (v && v->timerEnable))) {
            // Clearing the flag makes this a single offer: later polls fail on the first
            // condition.
            isLoadedReward = false;
            if (km::Button* b = btnAD.Get()) b->GetGameObject()->SetActive(true);
        }
    }
    // Applied again on each frame while `Pause` is set, so a clock that something else restarts is
    // stopped again. Only the two timed rules have a clock to hold.
    if (Pause) {
        const int rule = ConstraintType();
        if (rule == static_cast<int>(Rule::Time)) {
            if (ShootView* v = View()) v->timerEnable = false;
        } else if (rule == static_cast<int>(Rule::TimeFruit)) {
            if (CountDownGameManager* clock = CountDownGameManager::instance()) clock->Pause();
        }
    }
}

void RewardInfoContrl::OnSettle() {
    // Hiding the button alone is not enough: with the flag still set, the next poll in Update
    // could show it again.
    isLoadedReward = false;
    if (km::Button* b = btnAD.Get()) b->GetGameObject()->SetActive(false);
}

void RewardInfoContrl::OnClickAD() {
    // Only starts the ad. The window opens later, from `onGranted`, and only if the reward is
    // granted.
    ad_.Press();
}

void RewardInfoContrl::ShowRewardBulletInfo() {
    // Opens the bullet window without an ad. The kind chosen by Init is overwritten and not put
    // back, so the following receive grants bullets.
    Type = Kind::Bullet;
    OpenWindow();
}

void RewardInfoContrl::OpenWindow() {
    Show(rewardBG, true);
    // The three panels are switched together, so at most the one matching `Type` is visible,
    // whatever an earlier opening left on.
    Show(go_time, Type == Kind::Time);
    Show(go_bullet, Type == Kind::Bullet);
    Show(go_attackRange, Type == Kind::AttackRange);
    PlayClip(getReward, kShowOpen);
    if (km::Image* l = lightCircul.Get()) {
        // The endless turn from an earlier opening is ended first, otherwise a second one would
        // run on top of it. Real time keeps the light turning whatever the time scale is.
        km::Tweens::Kill(km::TweenTarget(l->GetGameObject()));
        km::Tweens::RotateAroundLocal(l->GetGameObject(), {0.0f, 0.0f, 1.0f}, 360.0f, 5.0)
            .SetLoops(-1)
            .SetRealTime();
    }
    PlaySound(Qel::Sound::SoundEnum::SE_OPEN_BOX);
    // Arms OnReceive again for this window.
    receiving_ = false;
    const km::Handle<RewardInfoContrl> me = GetHandleAs<RewardInfoContrl>();
    // The game is paused only after the opening clip's length, so the window opens while the
    // battle is still running.
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), LengthOf(getReward, kShowOpen), [me] {
        if (RewardInfoContrl* r = me.Get())
            if (PauseCtrl* p = r->Pauser()) p->PauseOrStart(true);
    });
}

void RewardInfoContrl::OnReceive() {
    // One grant per window: a second tap while the closing clip runs changes nothing.
    if (receiving_) return;
    receiving_ = true;
    PlayClip(getReward, kShowClose);
    const km::Handle<RewardInfoContrl> me = GetHandleAs<RewardInfoContrl>();
    // The grant waits for the closing clip, and `Type` is read at that moment, not at the tap.
    // Each grant calls Resume itself once its ball animation has got far enough.
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), LengthOf(getReward, kShowClose), [me] {
        RewardInfoContrl* r = me.Get();
        if (!r) return;
        switch (r->Type) {
            case Kind::Time:
                r->GrantTime();
                break;
            case Kind::Bullet:
                r->GrantBullet();
                break;
            case Kind::AttackRange:
                r->GrantAttackRange();
                break;
            case Kind::none:
                break;
        }
    });
}

// Undoes what OpenWindow set up: ends the pause and hides the window. The grants call it after the
// help has been applied.
void RewardInfoContrl::Resume() {
    if (PauseCtrl* p = Pauser()) p->PauseOrStart(false);
    Show(rewardBG, false);
}

void RewardInfoContrl::GrantTime() {
    km::GameObject* ball = go_ball.Get();
    const km::Handle<RewardInfoContrl> me = GetHandleAs<RewardInfoContrl>();
    // Runs when the ball reaches the clock: the time is added first, then the ball shrinks while
    // the game already resumes.
    auto then = [me] {
        RewardInfoContrl* r = me.Get();
        if (!r) return;
        if (ShootView* v = r->View()) v->OnRewardTime(kRewardTime);
        if (km::GameObject* b = r->go_ball.Get()) km::Tweens::Scale(b, glm::vec3(0.0f), 0.3);
        PlaySound(Qel::Sound::SoundEnum::SE_BINGOBOARD);
        r->Resume();
    };
    // Without a ball the reward is applied at once instead of being lost with the animation.
    if (!ball) return then();
    km::Tweens::Move(ball, WorldOf(pos_time), 0.5).OnComplete(then);
}

void RewardInfoContrl::GrantBullet() {
    km::GameObject* ball = go_ball.Get();
    const km::Handle<RewardInfoContrl> me = GetHandleAs<RewardInfoContrl>();
    // The local start position is read before the ball moves, so that it can be put back there
    // once it has shrunk.
    const glm::vec3 home = ball ? ball->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
    auto then = [me, home] {
        RewardInfoContrl* r = me.Get();
        if (!r) return;
        ShootView* v = r->View();
        if (v) v->OnRewardBulltes(kRewardBullets);
        if (km::GameObject* b = r->go_ball.Get()) {
            // The ball gets its own handle because it may be gone by the time the 0.3 s shrink
            // ends.
            const km::Handle<km::GameObject> bh = b->GetHandle();
            km::Tweens::Scale(b, glm::vec3(0.0f), 0.3).OnComplete([bh, home] {
                if (km::GameObject* o = bh.Get()) o->GetTransform().SetLocalPosition(home);
            });
        }
        PlaySound(Qel::Sound::SoundEnum::SE_BINGOBOARD);
        r->Resume();
        // The bullets are added and the pause is lifted before the new round starts, so the round
        // begins with them in a running game.
        if (v) v->NewRoundStart();
    };
    if (!ball) return then();
    km::Tweens::Move(ball, WorldOf(pos_bullet), 0.5).OnComplete(then);
}

void RewardInfoContrl::GrantAttackRange() {
    Shooter* s = TheShooter();
    // Read from the shooter on each grant, so the sprites are replaced on the crosshair in use
    // now. Without a shooter the handle is empty: the ball flies to the middle and the range ratio
    // is still set.
    crosshairObj = s ? s->crosshairCtrl : km::Handle<CrosshairObject>();
    const km::Handle<RewardInfoContrl> me = GetHandleAs<RewardInfoContrl>();
    // Last of three steps: fly for 0.2 s, shrink for 0.3 s, then change the sprites and the range
    // and resume. A missing ball skips the animation but not this step.
    auto last = [me] {
        RewardInfoContrl* r = me.Get();
        if (!r) return;
        r->ReplaceCrossHair();
        corvane::Player::instance().SetShotgunRangeRatio(kRangeRatio);
        r->Resume();
    };
    auto shrink = [me, last] {
        RewardInfoContrl* r = me.Get();
        if (!r) return;
        PlaySound(Qel::Sound::SoundEnum::SE_BINGOBOARD);
        km::GameObject* b = r->go_ball.Get();
        if (!b) return last();
        km::Tweens::Scale(b, glm::vec3(0.0f), 0.3).OnComplete(last);
    };
    km::GameObject* ball = go_ball.Get();
    if (!ball) return shrink();
    // The crosshair's viewport point through the canvas camera, as a point of the canvas's
    // reference area around its middle.
    glm::vec3 target(0.0f);
    if (CrosshairObject* cross = crosshairObj.Get()) {
        km::Canvas* canvas = GetGameObject()->GetComponentInParent<km::Canvas>(true);
        // The canvas's own camera is preferred, because the point has to fit the view the canvas
        // is drawn in; the main camera is the fallback.
        km::Camera* cam =
            canvas && canvas->worldCamera.Get() ? canvas->worldCamera.Get() : km::Camera::Main();
        km::CanvasScaler* scaler = GetGameObject()->GetComponentInParent<km::CanvasScaler>(true);
        const glm::vec2 ref = scaler ? scaler->referenceResolution : glm::vec2(0.0f);
        if (cam) {
            const glm::vec3 vp =
                cam->WorldToViewportPoint(cross->GetGameObject()->GetTransform().GetPosition());
            // Viewport coordinates run from 0 to 1 with the middle at 0.5. With a reference area
            // of 1920 x 1080, the point (0.75, 0.5) becomes (480, 0). Without a scaler the area is
            // zero and the target is the middle.
            target = {(vp.x - 0.5f) * ref.x, (vp.y - 0.5f) * ref.y, 0.0f};
        }
    }
    // A local move, since the target was worked out in canvas units; the time and bullet grants
    // move to world positions instead.
    km::Tweens::MoveLocal(ball, target, 0.2).OnComplete(shrink);
}

void RewardInfoContrl::ReplaceCrossHair() {
    CrosshairObject* cross = crosshairObj.Get();
    if (!cross) return;
    for (const km::Handle<km::SpriteRenderer>& h : cross->list) {
        km::SpriteRenderer* sr = h.Get();
        if (!sr) continue;
        // The part is told by its object's name: any name containing "Ring", with that capital,
        // gets the circle and every other one the point. Renaming those objects changes their
        // sprite.
        const bool ring = sr->GetGameObject()->GetName().find("Ring") != std::string::npos;
        sr->SetSprite(ring ? crosshairCircle : crosshairPoint);
    }
}

void RewardInfoContrl::OnReceiveRewardSpeedCut() {
    km::GameObject* ball = go_ball.Get();
    // Unlike the window's grants, this one does nothing at all without a ball, because the
    // slowdown is applied only after the move and the shrink.
    if (!ball) return;
    const km::Handle<RewardInfoContrl> me = GetHandleAs<RewardInfoContrl>();
    km::Tweens::Move(ball, WorldOf(pos_speedCut), 0.5).OnComplete([me] {
        RewardInfoContrl* r = me.Get();
        km::GameObject* b = r ? r->go_ball.Get() : nullptr;
        if (!b) return;
        km::Tweens::Scale(b, glm::vec3(0.0f), 0.3).OnComplete([me] {
            RewardInfoContrl* self = me.Get();
            ShootView* v = self ? self->View() : nullptr;
            if (!v || !v->targetMgr) return;
            const int maxRound = v->mMediator ? v->mMediator->MaxRound : 0;
            // The end is inclusive: a MaxRound of 2 changes rounds 0, 1 and 2. Without a mediator
            // only round 0 is changed.
            for (int round = 0; round <= maxRound; ++round) {
                v->targetMgr->ChangeRoundAnimSpeed(round, kSpeedCut);
                if (TargetStateContrlUI* ui = v->targetStateContrlUI.Get()) ui->OnChangeTargetSpeed();
                PlaySound(Qel::Sound::SoundEnum::SE_BINGOBOARD);
            }
            // The delay is set for the round the player is in, or round 0 when there is no player.
            const auto player = v->Player();
            v->targetMgr->SetDestroyDelay(player ? player->curRound : 0);
        });
    });
}

void RewardInfoContrl::PauseOr_Start(bool pause) {
    // Sets the global time scale directly and does not go through PauseCtrl, which the reward
    // window uses.
    km::Time::SetTimeScale(pause ? 0.0 : 1.0);
}

void RewardInfoContrl::OnObtainsTheReward() {
    rewardID = RewardRandomInfo::GetRewardItemID(currLevel);
    const km::Handle<RewardInfoContrl> me = GetHandleAs<RewardInfoContrl>();
    const km::TweenTarget owner(GetGameObject());
    // Ids from 100 up are buffs, 1 to 99 weapons, and 0 or less means there is nothing to show.
    // Among the buffs 100 takes the first picture and any other id the second. The buff branch
    // only shows the prize and applies nothing here.
    if (rewardID >= 100) {
        if (km::Image* img = buff.Get()) {
            img->SetSprite(rewardID == 100 ? buff_1_new : buff_2_new);
            img->SetNativeSize();
        }
        PlayClip(rewardAni, kBuffAni);
        km::Tweens::DelayedCall(owner, LengthOf(rewardAni, kBuffAni), [me] {
            RewardInfoContrl* r = me.Get();
            if (!r) return;
            PlayClip(r->rewardAni, kBuffClose);
            if (km::Image* img = r->buff.Get())
                km::Tweens::Move(img->GetGameObject(), WorldOf(r->posBuff), 0.3);
        });
        return;
    }
    if (rewardID <= 0) return;
    PlayClip(rewardAni, kWeaponAni);
    km::Tweens::DelayedCall(owner, LengthOf(rewardAni, kWeaponAni), [me] {
        RewardInfoContrl* r = me.Get();
        if (!r) return;
        km::Image* img = r->weapon.Get();
        // Without a picture to fly, the weapon is applied straight away.
        if (!img) return r->ApplyWeapon();
        // The swap starts only when the picture has reached its place.
        km::Tweens::Move(img->GetGameObject(), WorldOf(r->posWeapon), 0.3).OnComplete([me] {
            if (RewardInfoContrl* self = me.Get()) self->ApplyWeapon();
        });
    });
}

void RewardInfoContrl::ApplyWeapon() {
    PlayClip(rewardAni, kWeaponClose);
    corvane::Player& player = corvane::Player::instance();
    // Read before the swap, because the callback below replaces the weapon in use with the trial
    // one.
    const int32_t previous = player.GetWeaponInUse(static_cast<int32_t>(WeaponSystermEnter::weapon_Type()));
    PlaySound(Qel::Sound::SoundEnum::SE_READY);
    // Copied into locals so that the callback needs nothing from this component, which may be gone
    // when the swap ends.
    const int32_t trial = rewardID;
    const int32_t level = currLevel;
    km::Routines::Start(
        GetGameObject(),
        StaticObjectManager::SwapWeaponNew(trial, true,
                                           [trial, previous, level](bool ok) {
                                               // A failed swap changes neither the weapon in use
                                               // nor the remembered one, and the level's stored
                                               // result is not reset.
                                               if (!ok) return;
                                               corvane::Player::instance().SetWeaponInUse(trial);
                                               // A second trial level in a row keeps
                                               // the player's own weapon.
                                               if (UIManager::CurrUseWeapon() == 0)
                                                   UIManager::CurrUseWeapon(previous);
                                               // Reached only after a successful swap, for the
                                               // level that was current when the swap began.
                                               RewardRandomInfo::Reset(level);
                                           }),
        "SwapWeaponNew");
}

ShootView* RewardInfoContrl::View() {
    // The handle is looked up among the parents only while it is empty or its object is gone, and
    // the result is kept for later calls. It can still be null, so callers check it.
    if (!view.Get())
        if (ShootView* v = GetGameObject()->GetComponentInParent<ShootView>(true))
            view = v->GetHandleAs<ShootView>();
    return view.Get();
}

Shooter* RewardInfoContrl::TheShooter() {
    // Taken from the view on first need, so it stays null as long as no view is found.
    if (!shooter.Get())
        if (ShootView* v = View()) shooter = v->shooter;
    return shooter.Get();
}

PauseCtrl* RewardInfoContrl::Pauser() {
    // Same lookup as for the shooter. When it finds nothing, the window works without pausing the
    // game.
    if (!pauseCtrl.Get())
        if (ShootView* v = View()) pauseCtrl = v->pauseCtrl;
    return pauseCtrl.Get();
}

int RewardInfoContrl::ConstraintType() const {
    corvane::TableData* tables = Tables();
    const corvane::ChallengeDataDefine* c = tables ? tables->GetChallengeDataByID(currLevel) : nullptr;
    // A level without a challenge row counts as rule 0, the same default Init uses when it picks
    // the kind.
    return c ? c->ConstraintType : 0;
}

// Binds the tunable values, pictures and scene objects by name. Of the methods, only the two click
// handlers are registered as operations.
KM_COMPONENT(
    RewardInfoContrl, "RewardInfoContrl", km::Field("flag", &RewardInfoContrl::flag),
    km::Field("rewardLevel", &RewardInfoContrl::rewardLevel), km::Field("Pause", &RewardInfoContrl::Pause),
    km::Field("buff", &RewardInfoContrl::buff), km::Field("weapon", &RewardInfoContrl::weapon),
    km::Field("lightCircul", &RewardInfoContrl::lightCircul),
    km::Field("rewardAni", &RewardInfoContrl::rewardAni),
    km::Field("getReward", &RewardInfoContrl::getReward), km::Field("posBuff", &RewardInfoContrl::posBuff),
    km::Field("posWeapon", &RewardInfoContrl::posWeapon), km::Field("pos_time", &RewardInfoContrl::pos_time),
    km::Field("pos_bullet", &RewardInfoContrl::pos_bullet),
    km::Field("pos_speedCut", &RewardInfoContrl::pos_speedCut),
    km::Field("buff_1", &RewardInfoContrl::buff_1), km::Field("buff_2", &RewardInfoContrl::buff_2),
    km::Field("buff_1_new", &RewardInfoContrl::buff_1_new),
    km::Field("buff_2_new", &RewardInfoContrl::buff_2_new),
    km::Field("sprite_time", &RewardInfoContrl::sprite_time),
    km::Field("sprite_bullet", &RewardInfoContrl::sprite_bullet),
    km::Field("sprite_attackRange", &RewardInfoContrl::sprite_attackRange),
    km::Field("crosshairCircle", &RewardInfoContrl::crosshairCircle),
    km::Field("crosshairPoint", &RewardInfoContrl::crosshairPoint),
    km::Field("go_bullet", &RewardInfoContrl::go_bullet), km::Field("go_time", &RewardInfoContrl::go_time),
    km::Field("go_attackRange", &RewardInfoContrl::go_attackRange),
    km::Field("go_ball", &RewardInfoContrl::go_ball), km::Field("rewardBG", &RewardInfoContrl::rewardBG),
    km::Field("addTimes", &RewardInfoContrl::addTimes), km::Field("btnAD", &RewardInfoContrl::btnAD),
    km::Field("btn_receive", &RewardInfoContrl::btn_receive), km::Field("view", &RewardInfoContrl::view),
    km::Field("shooter", &RewardInfoContrl::shooter), km::Field("quitView", &RewardInfoContrl::quitView),
    km::Field("pauseCtrl", &RewardInfoContrl::pauseCtrl), km::Op("OnClickAD", &RewardInfoContrl::OnClickAD),
    km::Op("OnReceive", &RewardInfoContrl::OnReceive));
