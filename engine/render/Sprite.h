#pragma once
// Sprite: the one sprite type of the engine, shared by sprite renderers and UI images (a named
// image region: its texture, size in pixels, pivot and, when known, its alpha channel). It is
// defined in engine/ui/Sprite.h; this header keeps the renderer's include path.

#include "engine/ui/Sprite.h"
