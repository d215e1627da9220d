/*
 * Switches the objects that make up a level's medal, with the Show calls passing a fixed row of
 * flags to one helper that skips missing parts.
 */
#include "menu/carousel/LevelStarts.h"

#include "engine/content/ComponentRegistry.h"

namespace {
void SetOn(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}
}  // namespace

void LevelStarts::Show(bool c, bool s, bool s1, bool s2, bool s3) {
    SetOn(crown, c);
    SetOn(starts, s);
    SetOn(start1, s1);
    SetOn(start2, s2);
    SetOn(start3, s3);
}

// Stars left on here do not leak into a later medal, since Show sets all five objects.
void LevelStarts::Hid() {
    SetOn(crown, false);
    SetOn(starts, false);
}

KM_COMPONENT(LevelStarts, "LevelStarts", km::Field("crown", &LevelStarts::crown),
             km::Field("starts", &LevelStarts::starts), km::Field("start1", &LevelStarts::start1),
             km::Field("start2", &LevelStarts::start2), km::Field("start3", &LevelStarts::start3),
             km::Field("levelText", &LevelStarts::levelText), km::Field("btn", &LevelStarts::btn),
             km::Field("bgSelect", &LevelStarts::bgSelect), km::Field("starAnim", &LevelStarts::starAnim));
