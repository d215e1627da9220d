/*
 * Runs a practice result screen that sits beside the screen it covers, which is the first child of
 * their common parent. Awake picks the language variant, Start connects the canvas and buttons,
 * and EnterMainPanel leaves the screen. Leaving reactivates the covered screen first, and
 * destruction then starts its entry animation through OnDestroy.
 */
#include "battle/screens/WinOrLoseOfPractice.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/GameView.h"
#include "menu/practice/CsGameView.h"
#include "menu/rating/ToEvaluate.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "ui/widgets/SettleFx.h"

namespace {

constexpr float kEnterMapSpeed = 0.7f;

}  // namespace

void WinOrLoseOfPractice::Awake() {
    if (km::ClipPlayer* own = GetGameObject()->GetComponent<km::ClipPlayer>())
        mAnimation = own->GetHandleAs<km::ClipPlayer>();
    if (!Global::isCnVersion()) return;
    // These three buttons are only switched on here; Start binds clicks to btn_replay, btn_next
    // and btn_main_fail.
    for (const km::Handle<km::Button>& b : {btn_next_cn, btn_replay_cn, btn_main_cn})
        if (km::Button* button = b.Get()) button->GetGameObject()->SetActive(true);
    auto swap = [](const std::vector<km::Handle<km::GameObject>>& cn,
                   const std::vector<km::Handle<km::GameObject>>& en) {
        // Labels are swapped by index and the shorter list sets the limit: with three Chinese and
        // two English entries, the third Chinese label is left as it was.
        for (size_t i = 0; i < cn.size() && i < en.size(); ++i) {
            if (km::GameObject* o = en[i].Get()) o->SetActive(false);
            if (km::GameObject* o = cn[i].Get()) o->SetActive(true);
        }
    };
    swap(winTextCN, winTextEN);
    swap(failTextCN, failTextEN);
}

void WinOrLoseOfPractice::Start() {
    if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
        if (km::Camera* main = km::Camera::Main()) canvas->worldCamera = main->GetHandleAs<km::Camera>();
    // The bindings take a handle to this screen, not a raw pointer.
    const km::Handle<WinOrLoseOfPractice> me = GetHandleAs<WinOrLoseOfPractice>();
    BindClick(btn_replay, me, &WinOrLoseOfPractice::OnPlay);
    BindClick(btn_next, me, &WinOrLoseOfPractice::EnterMainPanel);
    BindClick(btn_main_fail, me, &WinOrLoseOfPractice::EnterMainPanel);
}

void WinOrLoseOfPractice::OnDestroy() {
    // Dropping the callback also releases whatever it captured.
    DoJob = nullptr;
    km::Transform* parent = GetGameObject()->GetTransform().GetParent();
    if (!parent || parent->GetChildCount() == 0) return;
    km::ClipPlayer* ani = parent->GetChild(0)->GetGameObject()->GetComponent<km::ClipPlayer>();
    // The speed is set only if the clip could be started. At 0.7 a clip of 0.7 s takes 1 s.
    if (!ani || !ani->Play(kEnterMapAni)) return;
    if (km::AnimationState* s = ani->GetState(kEnterMapAni)) s->SetSpeed(kEnterMapSpeed);
}

void WinOrLoseOfPractice::showWinOrLose(const Qel::Data::PlayerShootParam&, std::function<void()>) {}

void WinOrLoseOfPractice::PlaySettleFx() {
    // The two handles are handed over with the template so that EnterMainPanel can find the copies
    // and destroy them.
    SettleFx::PlayFromTemplate(goFx.get(), GetGameObject(), go_fx_left, go_fx_right);
}

void WinOrLoseOfPractice::OnPlay() {
    if (CsGameView* hub = csView.Get()) hub->OnLevelEnter();
}

void WinOrLoseOfPractice::EnterMainPanel() {
    km::Transform* parent = GetGameObject()->GetTransform().GetParent();
    if (parent && parent->GetChildCount() > 0) parent->GetChild(0)->GetGameObject()->SetActive(true);
    // Hidden first, so the screen is out of view whether or not Destroy takes effect at once.
    GetGameObject()->SetActive(false);
    km::GameObject::Destroy(GetGameObject());
    // The effect copies are destroyed separately from the screen; an empty handle, as when
    // PlaySettleFx has not run, is skipped.
    for (const km::Handle<km::GameObject>& fx : {go_fx_left, go_fx_right})
        if (km::GameObject* o = fx.Get()) km::GameObject::Destroy(o);
    OrvexFacade::Instance().SendNotification("ready");
}

void WinOrLoseOfPractice::AniEventEnter() {
    // The horizontal layout enters without the turning sound.
    if (UIManager::isHorizontalVersion) return;
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_TURN_OUT, false);
}

void WinOrLoseOfPractice::Worker(const StageWrapperData& wrapperData) {
    ToEvaluate::worker(wrapperData);
}

// Templates bind these members by the quoted names, so a renamed member must keep its string. The
// two Op entries make their methods callable by name.
KM_COMPONENT(WinOrLoseOfPractice, "WinOrLoseOfPractice", km::Field("view", &WinOrLoseOfPractice::view),
             km::Field("csView", &WinOrLoseOfPractice::csView),
             km::Field("failPanel", &WinOrLoseOfPractice::failPanel),
             km::Field("btn_replay", &WinOrLoseOfPractice::btn_replay),
             km::Field("btn_next", &WinOrLoseOfPractice::btn_next),
             km::Field("btn_main_fail", &WinOrLoseOfPractice::btn_main_fail),
             km::Field("goFx", &WinOrLoseOfPractice::goFx),
             km::Field("btn_next_cn", &WinOrLoseOfPractice::btn_next_cn),
             km::Field("btn_replay_cn", &WinOrLoseOfPractice::btn_replay_cn),
             km::Field("btn_main_cn", &WinOrLoseOfPractice::btn_main_cn),
             km::Op("PlaySettleFx", &WinOrLoseOfPractice::PlaySettleFx),
             km::Op("AniEventEnter", &WinOrLoseOfPractice::AniEventEnter));
