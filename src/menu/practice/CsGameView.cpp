#include "menu/practice/CsGameView.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(CsGameView, "CsGameView", km::Op("OnLevelEnter", &CsGameView::OnLevelEnter));
