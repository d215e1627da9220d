#pragma once
// Steps the level entry panels share (EnterViewPanel, its older form and EnterView).

#include <cstdint>
#include <string_view>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace entrysteps {

inline constexpr const char* kBoxOpenClip = "Level_Box_bullet";

// Plays `clip` on `player` and destroys `panel` after the clip's length; nothing when the clip is
// already playing (a second close).
void CloseAfterClip(km::GameObject* panel, const km::Handle<km::ClipPlayer>& player, std::string_view clip);

// Plays the reward box's "Level_Box_bullet" on `box` and, after half its length, SE_BINGOBOARD on
// the effects group; the delayed sound dies with `owner`.
void PlayBoxOpenClip(km::GameObject* owner, const km::Handle<km::ClipPlayer>& box);

// The level's weapon kind on `icon`: its Level row's fittedWeapon 0 shows `rifle`, 2 `shotgun`,
// anything else (or no row) leaves the picture; the icon then takes its native size.
void ShowWeaponKind(const km::Handle<km::Image>& icon, int32_t level, const km::SpriteRef& rifle,
                    const km::SpriteRef& shotgun);

}  // namespace entrysteps
