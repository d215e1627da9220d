/*
 * Registers the two hit-catching graphics, exposing raycastTarget from the shared km::Graphic base
 * for both.
 */
#include "ui/widgets/EmptyGraphic.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(EmptyGraphic, "EmptyGraphic", km::Field("raycastTarget", &km::Graphic::raycastTarget));
KM_COMPONENT(tarvo::NoDrawingRayCast, "NoDrawingRayCast",
             km::Field("raycastTarget", &km::Graphic::raycastTarget));
