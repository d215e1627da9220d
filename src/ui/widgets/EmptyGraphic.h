#pragma once
// Graphics that take pointer hits over their rectangle and show nothing: a touch catcher laid
// over other widgets keeps the touches from them. NoDrawingRayCast is the same for screens that
// use the tarvo name.

#include "engine/ui/Graphic.h"

class EmptyGraphic : public km::Graphic {};

namespace tarvo {
class NoDrawingRayCast : public km::Graphic {};
}  // namespace tarvo
