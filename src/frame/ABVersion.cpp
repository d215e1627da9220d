#include "frame/ABVersion.h"

// The record is plain data for now; the variant copy operations live with the install step.
