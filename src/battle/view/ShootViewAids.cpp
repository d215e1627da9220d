// ShootView: the aim-assist frame, the hand button, rewarded bullets and the dungeon run-out
// panel.
#include <cmath>

#include "battle/StaticObjectManager.h"
#include "battle/match/ShootMediator.h"
#include "battle/view/PauseCtrl.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/camera/Camera.h"
#include "engine/events/Messenger.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectUtility.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/res/UnPackTemplates.h"
#include "modes/dungeon/DungonBulletsPanel.h"
#include "shooting/arm/ArmController.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/hud/WeaponSystermEnter.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"

using Qel::Util::DragProcessor;

namespace {

// Keeps the aim-assist frame beside the scope, resets it on the hand button, adds rewarded bullets
// and runs the panel shown when a dungeon weapon is out of bullets. The run-out panel is a pair of
// continuations: opening it switches drag input off and sets the shooter's isFillingBullet, and
// each outcome then decides how the match goes on. Those continuations run later, so they hold
// handles and look the view and shooter up again. The picture's rest position is captured on first
// access and reused by the hand button.
constexpr const char* kDungonBulletsPanel = "Prefabs/UI/DungonBulletsPanel";
// Serves both as the cap on a shotgun's refill and as the threshold that ends the match after
// giving up.
constexpr int kDungonBullets = 10;

// Null until the core has its data store, so callers must check the result.
Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

void ResumeMatch(ShootView& v) {
    if (PauseCtrl* pause = v.pauseCtrl.Get()) pause->PauseOrStart(false);
}

}  // namespace

km::RectTransform* ShootView::assistantRectTrans() {
    if (!assistantResolved_) {
        // Set before the lookup, so a missing image or rectangle is not searched for again; later
        // calls then keep returning null.
        assistantResolved_ = true;
        if (km::Image* img = subEyeImg.Get())
            if (auto* rt = img->GetGameObject()->GetComponent<km::RectTransform>()) {
                assistantRect_ = rt->GetHandleAs<km::RectTransform>();
                originalPos_ = rt->GetTransform().GetLocalPosition();
            }
    }
    return assistantRect_.Get();
}

void ShootView::setAssistantViewPos(km::Handle<km::GameObject> tranScrope) {
    const km::GameObject* scope = tranScrope.Get();
    km::GameObject* frame = rectTrans.Get();
    km::RectTransform* rect = frame ? frame->GetComponent<km::RectTransform>() : nullptr;
    const km::Camera* main = km::Camera::Main();
    // Without a scope, a frame rectangle or a main camera the frame stays where it was.
    if (!scope || !rect || !main) return;
    const Qel::Data::PlayerProxy* proxy = Proxy();
    // With no proxy the left-hand placement is used.
    const bool right = proxy && proxy->curHand() == Hand::RightHand;
    // The offset is turned by the scope's rotation, so it follows the scope's own sideways axis.
    // For an unrotated scope at x 1 the point is x 0.8, or 1.2 for the right hand.
    glm::vec3 offset = scope->GetTransform().GetRotation() * glm::vec3(-0.2f, 0.0f, 0.0f);
    if (right) offset = -offset;
    const glm::vec2 screen =
        km::RectUtility::WorldToScreenPoint(main, scope->GetTransform().GetPosition() + offset);
    const km::Canvas* canvas = frame->GetComponentInParent<km::Canvas>();
    const float scale = canvas ? canvas->GetScaleFactor() : 1.0f;
    // The scaled width is cut to whole pixels before halving: width 301 at scale 1.5 gives 451.5,
    // then 451, then 225.5. From a screen x of 800 the frame goes to 1025.5, or to 574.5 for the
    // right hand.
    const float half = std::trunc(rect->GetSize().x * scale) * 0.5f;
    const glm::vec2 at = right ? screen - glm::vec2(half, 0.0f) : screen + glm::vec2(half, 0.0f);
    // Left unset here and read only when the conversion below succeeds.
    glm::vec3 world;
    if (km::RectUtility::ScreenPointToWorldPoint(*rect, at, km::RectUtility::EventCameraOf(*rect), world))
        frame->GetTransform().SetPosition(world);
}

void ShootView::OnHandClick() {
    if (km::Image* border = subEyeBoader.Get())
        border->GetGameObject()->GetTransform().SetLocalScale(glm::vec3(1.0f));
    // The accessor must run before originalPos_ is read, because its first call is what fills that
    // value.
    if (km::RectTransform* picture = assistantRectTrans())
        picture->GetTransform().SetLocalPosition(originalPos_);
    if (Shooter* s = shooter.Get()) s->switchHand(Hand::RightHand);
}

void ShootView::OnRewardBulltes(int count) {
    MagazineClipController* clip = clipController.Get();
    if (!clip) return;
    // The clip applies the award and returns the total that the mediator receives, so the mediator
    // must come second.
    const int total = clip->OnRewardBulltes(count, Player());
    if (mMediator) mMediator->OnReceiveAward(total);
    DragProcessor::SetActivated(true);
}

void ShootView::OnDungonBulletsRunout() {
    km::GameObject* go = UnPackTemplates::Instantiate(kDungonBulletsPanel);
    DungonBulletsPanel* panel = go ? go->GetComponent<DungonBulletsPanel>() : nullptr;
    if (!panel) return;
    DragProcessor::UndoTouch();
    const auto player = Player();
    const int weaponId = player && player->weapon() ? player->weapon()->id : 0;
    panel->OnInitGetByAD(0, weaponId);
    // The panel's end point is the screen position of the button's third child, hence the check
    // for more than two children. Without it endPos keeps the panel's own value.
    if (km::GameObject* button = btn_weapon.Get())
        if (button->GetTransform().GetChildCount() > 2) {
            const km::Transform* target = button->GetTransform().GetChild(2);
            const auto* rect = button->GetComponent<km::RectTransform>();
            const km::Camera* eye = rect ? km::RectUtility::EventCameraOf(*rect) : nullptr;
            const glm::vec2 p = km::RectUtility::WorldToScreenPoint(eye, target->GetPosition());
            panel->endPos = glm::vec3(p, 0.0f);
        }
    Shooter* s = shooter.Get();
    // Set together with the input lock below; the continuations have to undo both.
    if (s) s->isFillingBullet = true;
    DragProcessor::SetActivated(false);

    const km::Handle<ShootView> self = GetHandleAs<ShootView>();
    panel->OnComplete = [self] {
        ShootView* v = self.Get();
        if (!v) return;
        // The match resumes first, whichever way the refill then goes.
        ResumeMatch(*v);
        const auto p = v->Player();
        Shooter* sh = v->shooter.Get();
        if (p && p->weaponType() == WeaponType::Shotgun) {
            // The refill never exceeds the clip: capacity 2 gives 2, capacity 12 gives 10, and no
            // weapon gives 10.
            p->bulletsInClip =
                std::min(kDungonBullets, p->weapon() ? p->weapon()->clipCapcity : kDungonBullets);
            ArmController* arm = sh ? sh->armCtrl.Get() : nullptr;
            // A busy arm plays the fill first. This path returns before input and isFillingBullet
            // are restored below and continues through OnFillBulletsEnd when the arm is done.
            if (arm && !arm->IsIdle()) {
                sh->weaponsDepotState(Shooter::WeaponsDepotState::Disable);
                arm->OnWeaponFill(p->bulletsInClip, nullptr, [self] {
                    if (ShootView* view = self.Get()) view->OnFillBulletsEnd();
                });
                km::Messenger::Broadcast("REFRESH_BULLET_COUNT");
                return;
            }
        }
        DragProcessor::SetActivated(true);
        if (sh) sh->isFillingBullet = false;
        km::Messenger::Broadcast("REFRESH_BULLET_COUNT");
    };
    panel->OnGiveup = [self] {
        ShootView* v = self.Get();
        Shooter* sh = v ? v->shooter.Get() : nullptr;
        if (!sh) return;
        const int best = sh->GetTheBestWeapon();
        // A value of 10 or more for the best weapon ends the match without resuming it; 9 or less
        // goes on to the swap.
        if (corvane::Player::instance().GetDungonBullet(best) > kDungonBullets - 1) {
            if (v->mMediator) v->mMediator->MatchEnd();
            return;
        }
        const auto p = v->Player();
        const WeaponType type = p ? p->weaponType() : WeaponType::Riflt;
        corvane::Player::instance().SetDungonUsedWeapon(static_cast<int32_t>(type), best);
        const km::Handle<Shooter> shooterHandle = v->shooter;
        corvane::Game* host = corvane::Game::instance();
        // The swap runs on the Game object when there is one, otherwise on the view. Its callback
        // holds only the shooter's handle, so it does not need the view to be alive, and input
        // returns only once the swap reports back.
        km::Routines::Start(host ? host->GetGameObject() : v->GetGameObject(),
                            StaticObjectManager::SwapWeaponNew(best, false,
                                                               [shooterHandle](bool) {
                                                                   DragProcessor::SetActivated(true);
                                                                   if (Shooter* r = shooterHandle.Get())
                                                                       r->isFillingBullet = false;
                                                               }),
                            "SwapWeaponNew");
        ResumeMatch(*v);
        km::Messenger::Broadcast("ON_CHANGE_WEAPON_ICON", WeaponSystermEnter::weapon_Type());
    };
}
