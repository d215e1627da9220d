#pragma once
// The target events that have pooled effects and sounds.

#include <cstdint>

enum class TargetEffStatus : int32_t { Active = 0, Hit = 1, HitBase = 2, Death = 3 };
