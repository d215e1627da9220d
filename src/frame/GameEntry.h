#pragma once
// The game's entry: registers the scenes the road needs ("Splash": the object "Global", tagged
// "Global", with Global and BGMusic; "Game": the menu entry) and the mediators the plugs make.
// The runner calls it once before loading the first scene.

namespace kestrel {

void RegisterGame();

}  // namespace kestrel
