#include <vector>
#include "Clock.h"
#include "vendor/lib.h"
