#pragma once
// The settle effect of the weapon screens: two copies of an effect object under its parent. The
// left copy keeps the original's local pose; the right one is its mirror (local x negated, the
// Euler angle about the vertical axis negated). The left copy's particles play at once, the
// right one's a second later (a delayed call of the tween library) when that copy still exists.
// The copies are shown; the caller keeps and destroys them. PlayFromTemplate makes the same pair
// from a template at the scene's root (the world pose mirrored) and waits for the right copy on
// `owner`, so nothing plays once the owner is gone.

#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace SettleFx {

inline constexpr double kRightAfter = 1.0;

// Nothing without an effect object.
void Play(km::GameObject* fx, km::Handle<km::GameObject>& left, km::Handle<km::GameObject>& right);
void PlayFromTemplate(const km::Template* fx, km::GameObject* owner, km::Handle<km::GameObject>& left,
                      km::Handle<km::GameObject>& right);

}  // namespace SettleFx
