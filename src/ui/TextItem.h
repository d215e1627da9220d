#pragma once
// TextItem: the floating text item of the in-round HUD. The text-item pool (ObjectPool) only
// activates and deactivates its object; the item's own animation hands it back when it ends.

#include "engine/scene/Component.h"

class TextItem : public km::Component {};
