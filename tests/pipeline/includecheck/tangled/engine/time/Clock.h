#include "engine/scene/Thing.h"
#include "frame/Panel.h"
