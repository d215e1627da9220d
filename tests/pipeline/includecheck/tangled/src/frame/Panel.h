#include "engine/time/Clock.h"
