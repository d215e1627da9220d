#include "rewards/fly/FigureAniEventNew.h"

#include "battle/settle/UISettle.h"
#include "engine/content/ComponentRegistry.h"

void FigureAniEventNew::PlayfigureAni() {
    if (UISettle* s = settle.Get()) s->PlayfigureAni(kCountUpTime);
}

KM_COMPONENT(FigureAniEventNew, "FigureAniEventNew", km::Field("settle", &FigureAniEventNew::settle),
             km::Op("PlayfigureAni", &FigureAniEventNew::PlayfigureAni));
