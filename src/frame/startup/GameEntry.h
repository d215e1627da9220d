#pragma once
// The game's entry: registers the mediators the view plugs make. The scenes are documents: the
// first scene "Splash" (content/resources/Scenes/Splash.json: the object "Global", tagged
// "Global", with Global and BGMusic) and the menu scene "Game" (an object carrying Game). The runner calls it
// once before loading the first scene.

namespace kestrel {

void RegisterGame();

}  // namespace kestrel
