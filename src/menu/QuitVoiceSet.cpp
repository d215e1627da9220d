/*
 * Draws mute flags as off marks on two icons. A stored value given to Init and the flags returned
 * by a toggle both end in ShowOffMark, so the icons follow the mediator's answer and no mute state
 * is kept here.
 */
#include "menu/QuitVoiceSet.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "menu/GameMediator.h"

using Qel::Sound::MuteType;
using Qel::Sound::MuteTypeCls;

void QuitVoiceSet::Start() {
    const km::Handle<QuitVoiceSet> self = GetHandleAs<QuitVoiceSet>();
    if (km::Button* b = btnBgm.Get())
        b->OnClick().Add([self] {
            if (QuitVoiceSet* v = self.Get()) v->BgmSwitch();
        });
    if (km::Button* b = btnSoundeff.Get())
        b->OnClick().Add([self] {
            if (QuitVoiceSet* v = self.Get()) v->SoundSwitch();
        });
}

void QuitVoiceSet::ShowOffMark(const km::Handle<km::Image>& icon, bool off) {
    km::Image* image = icon.Get();
    if (!image) return;
    km::Transform& t = image->GetGameObject()->GetTransform();
    // Index 1 needs at least two children: an icon with one child has no mark and is left
    // unchanged.
    if (t.GetChildCount() > 1) t.GetChild(1)->GetGameObject()->SetActive(off);
}

void QuitVoiceSet::Init(int16_t mute) {
    // One value carries both switches, so each bit is tested separately; with only BG set, the
    // music mark shows and the sound mark hides.
    const MuteType flags = MuteTypeCls::FromStored(mute);
    ShowOffMark(bgm, MuteTypeCls::check(flags, MuteType::BG));
    ShowOffMark(soundeff, MuteTypeCls::check(flags, MuteType::SoundEff));
}

void QuitVoiceSet::BgmSwitch() {
    // The toggle runs while the argument is evaluated, so the mark shows the new state: a set bit
    // means muted.
    ShowOffMark(bgm, MuteTypeCls::check(GameMediator::SwitchBgm(), MuteType::BG));
}

void QuitVoiceSet::SoundSwitch() {
    ShowOffMark(soundeff, MuteTypeCls::check(GameMediator::SwitchSound(), MuteType::SoundEff));
}

KM_COMPONENT(QuitVoiceSet, "QuitVoiceSet", km::Field("bgm", &QuitVoiceSet::bgm),
             km::Field("soundeff", &QuitVoiceSet::soundeff), km::Field("btnBgm", &QuitVoiceSet::btnBgm),
             km::Field("btnSoundeff", &QuitVoiceSet::btnSoundeff), km::Field("bgmOn", &QuitVoiceSet::bgmOn),
             km::Field("bgmOff", &QuitVoiceSet::bgmOff), km::Field("soundOn", &QuitVoiceSet::soundOn),
             km::Field("soundOff", &QuitVoiceSet::soundOff), km::Op("BgmSwitch", &QuitVoiceSet::BgmSwitch),
             km::Op("SoundSwitch", &QuitVoiceSet::SoundSwitch));
