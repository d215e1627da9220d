/*
 * Keeps the menu background in step with the player's currency and carries the player from the
 * menu to another screen. A static handle, filled on Awake, lets other screens reach the newest
 * instance without holding a pointer to it. The exit handlers share one pattern: cancel the
 * pending UI call, create the next screen, reset the current level, then take the menu down and
 * merge the temporary currency. The menu itself is reached through gameView, except from the
 * weapon shop button, which goes through the parent object.
 */
#include "menu/GameBGView.h"

#include <string>

#include "data/player/Player.h"
#include "data/progress/PlayerShootParam.h"
#include "engine/anim/AnimationState.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "frame/core/SceneName.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/GameView.h"
#include "menu/UIBookMarkPanel.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"

namespace {

// Built on first use and registered under the Game reset layer. It stores a handle, not a pointer,
// so Current() can yield null once the view is gone.
km::Handle<GameBGView>& Live() {
    static km::Resettable<km::Handle<GameBGView>> live("GameBGView", km::ResetLayer::Game);
    return *live;
}

void ButtonSound() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
}

}  // namespace

GameBGView* GameBGView::Current() {
    return Live().Get();
}

void GameBGView::Awake() {
    Live() = GetHandleAs<GameBGView>();
}

void GameBGView::Start() {
    if (Global::preScene == SceneName::SplashScene) PlayAni();
    if (km::Canvas* c = canvas.Get())
        if (km::Camera* main = km::Camera::Main()) c->worldCamera = main->GetHandleAs<km::Camera>();
    // The click closure captures a handle instead of `this`, so a click delivered after the view
    // is destroyed finds null and does nothing.
    const km::Handle<GameBGView> me = GetHandleAs<GameBGView>();
    if (km::Button* b = btnWeaponShop.Get())
        b->OnClick().Add([me] {
            if (GameBGView* v = me.Get()) v->OnClickWeaponShop();
        });
}

void GameBGView::OnDestroy() {
    // A new root may wake before the old one is destroyed, and its Awake has then already taken
    // the slot. Without this test the old view's OnDestroy would clear the newer view's handle.
    if (Live().Get() == this) Live().Reset();
}

void GameBGView::PlayAni() {
    km::ClipPlayer* player = ani.Get();
    // A clip that is still running is left alone, so a second request does not restart the entry.
    // The speed is applied to the state only after Play succeeds; at 0.7 a clip of 1.4 s lasts 2
    // s.
    if (!player || player->IsPlaying(kEnterAni)) return;
    if (player->Play(kEnterAni))
        if (km::AnimationState* state = player->GetState(kEnterAni)) state->SetSpeed(kEnterSpeed);
}

void GameBGView::Refresh() {
    const corvane::Player& player = corvane::Player::instance();
    if (km::Text* t = dollarTxt.Get()) t->SetText(Global::CurrencyScaleConversion(player.dollars()));
    if (km::Text* t = talentPointTxt.Get()) t->SetText(std::to_string(player.GetTalentPoint()));
}

void GameBGView::showWinOrLoseBg(const Qel::Data::PlayerShootParam& param) {
    km::Image* image = bgImg.Get();
    if (!image) return;
    // White at full alpha removes any earlier tint before the sprite is set. Every outcome other
    // than Win gets loseBg.
    image->color = glm::vec4(1.0f);
    image->SetSprite(param.winLose == WinOrLose::Win ? winBg : loseBg);
}

// Finds the bar through gameView, so the exit handlers call it before DestroyRoot. A missing view
// or bar is skipped.
void GameBGView::DestroyBar() {
    GameView* view = gameView.Get();
    if (UIBookMarkPanel* bar = view ? view->uiBookMarkPanel.Get() : nullptr)
        km::GameObject::Destroy(bar->GetGameObject());
}

void GameBGView::DestroyRoot() {
    if (GameView* view = gameView.Get()) km::GameObject::Destroy(view->GetGameObject());
}

void GameBGView::OnClickGiftBag() {
    ButtonSound();
    UIManager::CancelCurrCoroutine();
    UnPackTemplates::Instantiate(std::string(ResourcePaths::AdBlockPanel));
    Global::currLevel(0);
    DestroyBar();
    DestroyRoot();
    UIManager::HandleTempCurrency();
}

void GameBGView::EnterAdReward() {
    ButtonSound();
    UIManager::CancelCurrCoroutine();
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::AdRewardPanel));
    // The panel is shown only when the template was created and carries the component; the steps
    // below leave the menu either way.
    if (AdRewardPanel* panel = obj ? obj->GetComponent<AdRewardPanel>() : nullptr) panel->OnShow(-1);
    Global::currLevel(0);
    DestroyBar();
    DestroyRoot();
    UIManager::HandleTempCurrency();
}

void GameBGView::OnClickBtnDungon() {
    UIManager::CancelCurrCoroutine();
    UnPackTemplates::Instantiate(std::string(ResourcePaths::DungonCanvas));
    Global::currLevel(0);
    DestroyBar();
    GMSExt::OnEnterDungeon(kDungeonDoor, corvane::Player::instance().GetDungonRound());
    DestroyRoot();
    UIManager::HandleTempCurrency();
}

void GameBGView::OnClickWeaponShop() {
    UIManager::CancelCurrCoroutine();
    ButtonSound();
    UnPackTemplates::Instantiate(std::string(ResourcePaths::BackpackPanelNew));
    Global::currLevel(0);
    UIManager::HandleTempCurrency();
    // Removes the object this background hangs under, without going through gameView or
    // DestroyBar. With no parent nothing is destroyed.
    if (km::Transform* parent = GetGameObject()->GetTransform().GetParent())
        km::GameObject::Destroy(parent->GetGameObject());
}

// The strings are the names under which fields and handlers are registered, so renaming one breaks
// whatever binds by that name, even though the code still compiles.
KM_COMPONENT(GameBGView, "GameBGView", km::Field("canvas", &GameBGView::canvas),
             km::Field("bgImg", &GameBGView::bgImg), km::Field("winBg", &GameBGView::winBg),
             km::Field("loseBg", &GameBGView::loseBg), km::Field("dollarTxt", &GameBGView::dollarTxt),
             km::Field("talentPointTxt", &GameBGView::talentPointTxt), km::Field("ani", &GameBGView::ani),
             km::Field("btnInPurchase", &GameBGView::btnInPurchase),
             km::Field("btnDungon", &GameBGView::btnDungon),
             km::Field("btnAdReward", &GameBGView::btnAdReward),
             km::Field("btnWeaponShop", &GameBGView::btnWeaponShop),
             km::Field("gameView", &GameBGView::gameView),
             km::Op("OnClickGiftBag", &GameBGView::OnClickGiftBag),
             km::Op("EnterAdReward", &GameBGView::EnterAdReward),
             km::Op("OnClickBtnDungon", &GameBGView::OnClickBtnDungon),
             km::Op("OnClickWeaponShop", &GameBGView::OnClickWeaponShop),
             km::Op("PlayAni", &GameBGView::PlayAni));
