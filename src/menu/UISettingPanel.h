#pragma once
// UISettingPanel: the menu root's fold-out settings (music and sound switches, quit). The
// switches do not change the flags themselves: they call SwitchBGM / SwitchSound, which the
// menu root sets to GameMediator::SwitchBgm / SwitchSound, and show the returned flags (a switch
// pressed before the callbacks are set changes nothing and shows the unmuted icon). Init(mute)
// shows a stored value (one outside 0..3 as None). Quit sends "quit". The settings button folds
// the frame `rect` between the heights 0 and 260 at once. Unfold, a routine nothing starts,
// activates the rows of btnList 0.1 s apart. Buttons are bound when the panel starts. Main
// thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/sound/MuteType.h"

class UISettingPanel : public km::Component {
public:
    enum class PanelState { Close = 0, Open = 1 };
    static constexpr float kOpenHeight = 260.0f;

    km::Handle<km::Button> btnSetting;
    km::Handle<km::Button> btnSound;
    km::Handle<km::Button> btnMusic;
    km::Handle<km::Button> btnQuit;
    km::Handle<km::Image> imgMusic;
    km::Handle<km::Image> imgSound;
    km::SpriteRef music_on;
    km::SpriteRef music_off;
    km::SpriteRef sound_on;
    km::SpriteRef sound_off;
    std::vector<km::Handle<km::RectTransform>> btnList;
    PanelState panelState = PanelState::Close;
    km::Handle<km::RectTransform> rect;
    std::function<Qel::Sound::MuteType()> SwitchBGM;
    std::function<Qel::Sound::MuteType()> SwitchSound;

    void Init(int16_t mute);
    void BgmSwitch();
    void SoundSwitch();
    void QuitGame();
    void OnClickSetting();
    km::Routine Unfold();

    void Start() override;
};
