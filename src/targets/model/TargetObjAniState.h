#pragma once
// The reactions a target plays; the names are also the clip names of its hit and death player.

enum class TargetObjAniState : int { idle = 0, reaction = 1, hit = 2, death = 3, wait = 4 };
