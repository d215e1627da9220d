/*
 * Turns clip events into calls on the settlement panel and the sound manager. The count-up events
 * all end in PlayAniDollar, so a change there reaches each of them.
 */
#include "rewards/fly/FigureAniEvent.h"

#include <string>

#include "battle/time/CountdownSettlement.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundManager.h"

void FigureAniEvent::PlayAniDollar() {
    if (CountdownSettlement* s = settle.Get()) s->PlayfigureAni(kCountUpTime);
}

void FigureAniEvent::PlayAniDiamond() {
    PlayAniDollar();
}

void FigureAniEvent::PlayAniAll() {
    PlayAniDollar();
}

// A sound value without a name is skipped silently.
void FigureAniEvent::PlaySound(Qel::Sound::SoundEnum sound) {
    const std::string_view name = Qel::Sound::SoundEnumName(sound);
    if (name.empty()) return;
    Qel::Sound::SoundManager::Instance().Play(std::string(name), Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

// The event name PlayfigureAni has no method of its own here; it is bound to PlayAniAll.
KM_COMPONENT(FigureAniEvent, "FigureAniEvent", km::Field("settle", &FigureAniEvent::settle),
             km::Op("PlayAniDollar", &FigureAniEvent::PlayAniDollar),
             km::Op("PlayAniDiamond", &FigureAniEvent::PlayAniDiamond),
             km::Op("PlayAniAll", &FigureAniEvent::PlayAniAll),
             km::Op("PlayfigureAni", &FigureAniEvent::PlayAniAll),
             km::Op("PlaySound", &FigureAniEvent::PlaySound));
