#include <vector>

#include "engine/core/A.h"
