#include "engine/core/Base.h"
#include "engine/scene/Thing.h"
