#include "battle/result/CountdownSettlement.h"

#include "engine/content/ComponentRegistry.h"

void CountdownSettlement::ThreeStarCurrency(int32_t) {}

void CountdownSettlement::PalyEnterAni() {}

KM_COMPONENT(CountdownSettlement, "CountdownSettlement",
             km::Field("isWinPanel", &CountdownSettlement::isWinPanel));
