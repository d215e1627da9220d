/*
 * Drives a small settings menu with a music switch, a sound switch, a quit button and a button
 * that folds the menu open or shut. Start wires the buttons, and Init sets the first icons from
 * the stored mute value. After that each switch calls its callback and picks its icon from the
 * flags that come back, so the panel keeps no mute state of its own.
 */
#include "menu/UISettingPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "ui/widgets/HandleSteps.h"

using Qel::Sound::MuteType;
using Qel::Sound::MuteTypeCls;

namespace {

// An unset callback counts as MuteType::None, so a tap without one is not an error.
MuteType SafeInvoke(const std::function<MuteType()>& callback) {
    return callback ? callback() : MuteType::None;
}

void Show(const km::Handle<km::Image>& image, const km::SpriteRef& sprite) {
    if (km::Image* i = image.Get()) i->SetSprite(sprite);
}

}  // namespace

void UISettingPanel::Start() {
    const km::Handle<UISettingPanel> self = GetHandleAs<UISettingPanel>();
    BindClick(btnSound, self, &UISettingPanel::SoundSwitch);
    BindClick(btnMusic, self, &UISettingPanel::BgmSwitch);
    BindClick(btnSetting, self, &UISettingPanel::OnClickSetting);
    BindClick(btnQuit, self, &UISettingPanel::QuitGame);
}

// Touches only the two images, so it does not depend on Start having run. A flag that is present
// means muted: with BG present and SoundEff absent, the music icon is off and the sound icon is
// on.
void UISettingPanel::Init(int16_t mute) {
    const MuteType flags = MuteTypeCls::FromStored(mute);
    Show(imgMusic, MuteTypeCls::check(flags, MuteType::BG) ? music_off : music_on);
    Show(imgSound, MuteTypeCls::check(flags, MuteType::SoundEff) ? sound_off : sound_on);
}

void UISettingPanel::BgmSwitch() {
    Show(imgMusic, MuteTypeCls::check(SafeInvoke(SwitchBGM), MuteType::BG) ? music_off : music_on);
}

void UISettingPanel::SoundSwitch() {
    Show(imgSound, MuteTypeCls::check(SafeInvoke(SwitchSound), MuteType::SoundEff) ? sound_off : sound_on);
}

void UISettingPanel::QuitGame() {
    OrvexFacade::Instance().SendNotification(Notify::kQuit);
}

// Only the height changes, between 0 and kOpenHeight; the width is read first and written back.
// Without a frame the state is kept too, so it does not drift from what is shown.
void UISettingPanel::OnClickSetting() {
    km::RectTransform* frame = rect.Get();
    if (!frame) return;
    const float width = frame->GetSize().x;
    if (panelState == PanelState::Open) {
        frame->SetSize({width, 0.0f});
        panelState = PanelState::Close;
    } else {
        frame->SetSize({width, kOpenHeight});
        panelState = PanelState::Open;
    }
}

// Shows the rows one after another: with three rows they appear at about 0, 0.1 and 0.2 seconds.
// The state becomes Open with the first row, so an empty list leaves it unchanged.
km::Routine UISettingPanel::Unfold() {
    for (size_t i = 0; i < btnList.size(); ++i) {
        if (i == 0) panelState = PanelState::Open;
        if (km::RectTransform* row = btnList[i].Get()) row->GetGameObject()->SetActive(true);
        co_await km::WaitSeconds{0.1};
    }
}

KM_COMPONENT(
    UISettingPanel, "UISettingPanel", km::Field("btnSetting", &UISettingPanel::btnSetting),
    km::Field("btnSound", &UISettingPanel::btnSound), km::Field("btnMusic", &UISettingPanel::btnMusic),
    km::Field("btnQuit", &UISettingPanel::btnQuit), km::Field("imgMusic", &UISettingPanel::imgMusic),
    km::Field("imgSound", &UISettingPanel::imgSound), km::Field("music_on", &UISettingPanel::music_on),
    km::Field("music_off", &UISettingPanel::music_off), km::Field("sound_on", &UISettingPanel::sound_on),
    km::Field("sound_off", &UISettingPanel::sound_off), km::Field("btnList", &UISettingPanel::btnList),
    km::Field("rect", &UISettingPanel::rect), km::Op("BgmSwitch", &UISettingPanel::BgmSwitch),
    km::Op("SoundSwitch", &UISettingPanel::SoundSwitch), km::Op("QuitGame", &UISettingPanel::QuitGame),
    km::Op("OnClickSetting", &UISettingPanel::OnClickSetting));
