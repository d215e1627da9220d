#pragma once
// The game's entry: registers the mediators the view plugs make and the scenes still built in
// code ("Game": the menu entry). The first scene "Splash" is a scene document
// (content/resources/Scenes/Splash.json: the object "Global", tagged "Global", with Global and
// BGMusic). The runner calls it once before loading the first scene.

namespace kestrel {

void RegisterGame();

}  // namespace kestrel
