#pragma once
// QuitVoiceSet: the music and sound switches on the quit dialog's overlay. The second child
// (index 1) of each icon (`bgm`, `soundeff`) is its off mark.
//
// At its start it binds btnBgm to BgmSwitch and btnSoundeff to SoundSwitch. Each switch calls the
// menu mediator's static (GameMediator::SwitchBgm / SwitchSound), which toggles the stored flag,
// and shows the icon's off mark exactly when the returned flags hold its bit (BG, SoundEff). The
// SwitchBGM/SwitchSound callbacks are only kept for the menu root that sets them: the switches do
// not call them. Init(mute) shows the marks of a stored value (one that is not a MuteType member
// counts as None). Until a menu root calls Init the template's marks stand. Main thread only.

#include <cstdint>
#include <functional>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/sound/MuteType.h"

class QuitVoiceSet : public km::Component {
public:
    km::Handle<km::Image> bgm;
    km::Handle<km::Image> soundeff;
    km::Handle<km::Button> btnBgm;
    km::Handle<km::Button> btnSoundeff;
    km::SpriteRef bgmOn;
    km::SpriteRef bgmOff;
    km::SpriteRef soundOn;
    km::SpriteRef soundOff;
    std::function<Qel::Sound::MuteType()> SwitchBGM;
    std::function<Qel::Sound::MuteType()> SwitchSound;

    void Init(int16_t mute);
    void BgmSwitch();
    void SoundSwitch();

    void Start() override;

private:
    static void ShowOffMark(const km::Handle<km::Image>& icon, bool off);
};
