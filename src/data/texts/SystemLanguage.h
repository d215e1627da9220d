#pragma once
// The device's system language: the platform's language list (see the device facts).

#include "engine/platform/SystemLanguage.h"

using SystemLanguage = km::SystemLanguage;
