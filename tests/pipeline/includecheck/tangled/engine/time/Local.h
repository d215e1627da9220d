#include "Clock.h"
#include "vendor/lib.h"
#include <vector>
