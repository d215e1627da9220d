/*
 * Relays clip events to the settle panel and the sound manager. Every count-up event funnels into
 * PlayAniDollar, which does nothing once the panel is gone.
 */
#include "rewards/fly/FigureAniEventNew.h"

#include <string>

#include "battle/settle/UISettle.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundManager.h"

void FigureAniEventNew::PlayAniDollar() {
    if (UISettle* s = settle.Get()) s->PlayfigureAni(kCountUpTime);
}

void FigureAniEventNew::PlayAniDiamond() {
    PlayAniDollar();
}

void FigureAniEventNew::PlayAniAll() {
    PlayAniDollar();
}

// The sound is played by name, so a value whose name is empty is dropped before reaching the
// manager.
void FigureAniEventNew::PlaySound(Qel::Sound::SoundEnum sound) {
    const std::string_view name = Qel::Sound::SoundEnumName(sound);
    if (name.empty()) return;
    Qel::Sound::SoundManager::Instance().Play(std::string(name), Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

// PlayfigureAni is bound to its own inline method, which forwards to PlayAniAll.
KM_COMPONENT(FigureAniEventNew, "FigureAniEventNew", km::Field("settle", &FigureAniEventNew::settle),
             km::Op("PlayAniDollar", &FigureAniEventNew::PlayAniDollar),
             km::Op("PlayAniDiamond", &FigureAniEventNew::PlayAniDiamond),
             km::Op("PlayAniAll", &FigureAniEventNew::PlayAniAll),
             km::Op("PlayfigureAni", &FigureAniEventNew::PlayfigureAni),
             km::Op("PlaySound", &FigureAniEventNew::PlaySound));
