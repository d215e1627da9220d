#include "engine/scene/B.h"
#include "game/D.h"
