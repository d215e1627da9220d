/*
 * Runs two settings dialogs on one shared base. The base binds the music, sound and quit buttons,
 * picks on or off sprites from mute flags, and steps a show and hide state. Each dialog supplies
 * PlayShow and PlayHide, one through an Animator and the other through a ClipPlayer. A switch asks
 * its callback for the new flags and draws them, so the callbacks have to be set for a click to
 * change anything.
 */
#include "menu/SettingPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "frame/input/InputHelper.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/OrvexUtils.h"

using Qel::Sound::MuteType;
using Qel::Sound::MuteTypeCls;

namespace {

// An unset callback counts as nothing muted, so the switch then draws its on sprite.
MuteType SafeInvoke(const std::function<MuteType()>& callback) {
    return callback ? callback() : MuteType::None;
}

void Show(const km::Handle<km::Image>& image, const km::SpriteRef& sprite) {
    if (km::Image* i = image.Get()) i->SetSprite(sprite);
}

void PlaySound(const char* name) {
    Qel::Sound::SoundManager::Instance().Play(name, MuteType::SoundEff, false, 1.0f);
}

template <class C>
void Bind(C* self, const km::Handle<km::Button>& button, void (C::*op)()) {
    // The listener keeps a handle and the member pointer, and resolves the handle at each click,
    // so it never calls into a destroyed component.
    const km::Handle<C> me = self->template GetHandleAs<C>();
    if (km::Button* b = button.Get())
        b->OnClick().Add([me, op] {
            if (C* c = me.Get()) (c->*op)();
        });
}

}  // namespace

// ---- shared switches ----

void SettingSwitches::Start() {
    Bind<SettingSwitches>(this, btnBgm, &SettingSwitches::BgmSwitch);
    Bind<SettingSwitches>(this, btnSoundeff, &SettingSwitches::SoundSwitch);
    Bind<SettingSwitches>(this, btnQuit, &SettingSwitches::QuitGame);
    showOrHide = false;
    status = SettingAnimStatus::None;
}

void SettingSwitches::Init(int16_t mute) {
    const MuteType flags = MuteTypeCls::FromStored(mute);
    // The flags record what is muted, so a set bit selects the off sprite: with only BG set, the
    // icons become bgmOff and soundOn.
    Show(bgm, MuteTypeCls::check(flags, MuteType::BG) ? bgmOff : bgmOn);
    Show(soundeff, MuteTypeCls::check(flags, MuteType::SoundEff) ? soundOff : soundOn);
}

void SettingSwitches::BgmSwitch() {
    Show(bgm, MuteTypeCls::check(SafeInvoke(SwitchBGM), MuteType::BG) ? bgmOff : bgmOn);
}

void SettingSwitches::SoundSwitch() {
    Show(soundeff, MuteTypeCls::check(SafeInvoke(SwitchSound), MuteType::SoundEff) ? soundOff : soundOn);
}

// The panel does not know the quit dialog; the notification reaches it through its mediator.
void SettingSwitches::QuitGame() {
    OrvexFacade::Instance().SendNotification(Notify::kQuit);
}

void SettingSwitches::switchFullSetting() {
    // Showing and Hiding match neither branch, so a request during an animation is ignored,
    // without a sound. The state leaves them only through the two finished methods below.
    if (status == SettingAnimStatus::None || status == SettingAnimStatus::Hide) {
        status = SettingAnimStatus::Showing;
        PlayShow();
        PlaySound("UI_BUTTON");
    } else if (status == SettingAnimStatus::Show) {
        status = SettingAnimStatus::Hiding;
        PlayHide();
        PlaySound("UI_SETTINGMISS");
    }
}

void SettingSwitches::showFullSettingFinished() {
    status = SettingAnimStatus::Show;
    // Flipped once after each completed animation: from false at the start, true after the first
    // show and false after the next hide.
    showOrHide = !showOrHide;
}

void SettingSwitches::hideFullSettingFinished() {
    status = SettingAnimStatus::Hide;
    showOrHide = !showOrHide;
}

// ---- SettingPanel ----

void SettingPanel::Start() {
    // The override replaces the base method, so this call is needed: without it the three shared
    // buttons stay unbound.
    SettingSwitches::Start();
    if (km::Animator* a = GetGameObject()->GetComponent<km::Animator>())
        animator = a->GetHandleAs<km::Animator>();
}

void SettingPanel::Update() {
    // Requiring Show keeps the touch that opened the panel from closing it while it is still
    // Showing. The call moves the state to Hiding, so a finger that stays down does not trigger it
    // again.
    if (Qel::Util::InputHelper::touchCount() > 0 && status == SettingAnimStatus::Show &&
        !OrvexUtils::IsTouchTaggedUI(kMissTag))
        switchFullSetting();
}

void SettingPanel::PlayShow() {
    if (km::Animator* a = animator.Get()) a->Play(kShow);
}

void SettingPanel::PlayHide() {
    if (km::Animator* a = animator.Get()) a->Play(kHide);
}

// ---- SettingView ----

void SettingView::Start() {
    // Cleared first so that a repeated start does not append the names twice. Empty clip
    // references are skipped, so positions count real clips only: A, empty, B gives B index 1.
    aniClipName.clear();
    if (km::ClipPlayer* player = ani.Get())
        for (const km::ClipRef& clip : player->GetClips())
            if (clip) aniClipName.push_back(clip->Name());
    Bind<SettingView>(this, btn, &SettingView::OnClose);
    SettingSwitches::Start();
}

void SettingView::OnEnter() {
    // Position 0 is the entering clip and position 1 the closing one. Fewer than two names logs an
    // error and plays neither clip nor sound, even though entering needs just the first.
    if (aniClipName.size() < 2) {
        km::Log::Error(kNoClip);
        return;
    }
    if (km::ClipPlayer* player = ani.Get()) player->Play(aniClipName[0]);
    PlaySound("UI_BUTTON");
}

void SettingView::OnClose() {
    if (aniClipName.size() < 2) {
        km::Log::Error(kNoClip);
        return;
    }
    if (km::ClipPlayer* player = ani.Get()) player->Play(aniClipName[1]);
    PlaySound("UI_SETTINGMISS");
}

void SettingView::ToEvaluate() {
    // The address is built from the running application's own identifier, so it leads to its own
    // store page.
    km::Application::OpenURL("market://details?id=" + km::Application::Identifier());
}

void SettingView::PlayShow() {
    if (km::ClipPlayer* player = ani.Get()) player->Play(kShow);
}

void SettingView::PlayHide() {
    if (km::ClipPlayer* player = ani.Get()) player->Play(kHide);
}

// The template arguments are spelled out because a pointer to an inherited member has the base
// class in its type; naming C converts it to the registered class. The list ends without a comma,
// which the place of use supplies.
#define KM_SETTING_SWITCH_FIELDS(C)                                                                         \
    km::Field<C, km::Handle<km::Image>>("bgm", &C::bgm),                                                    \
        km::Field<C, km::Handle<km::Image>>("soundeff", &C::soundeff),                                      \
        km::Field<C, km::Handle<km::Button>>("btnBgm", &C::btnBgm),                                         \
        km::Field<C, km::Handle<km::Button>>("btnSoundeff", &C::btnSoundeff),                               \
        km::Field<C, km::Handle<km::Button>>("btnQuit", &C::btnQuit),                                       \
        km::Field<C, km::SpriteRef>("bgmOn", &C::bgmOn), km::Field<C, km::SpriteRef>("bgmOff", &C::bgmOff), \
        km::Field<C, km::SpriteRef>("soundOn", &C::soundOn),                                                \
        km::Field<C, km::SpriteRef>("soundOff", &C::soundOff)

KM_COMPONENT(SettingPanel, "SettingPanel", KM_SETTING_SWITCH_FIELDS(SettingPanel),
             km::Field("animator", &SettingPanel::animator));
KM_COMPONENT(SettingView, "SettingView", km::Field("settingPanel", &SettingView::settingPanel),
             km::Field("btn", &SettingView::btn), KM_SETTING_SWITCH_FIELDS(SettingView),
             km::Field("btn_evaluate", &SettingView::btn_evaluate), km::Field("ani", &SettingView::ani));
