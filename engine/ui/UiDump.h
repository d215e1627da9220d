#pragma once
// UiDump: a text picture of the UI for people and checks (the runner's --dump-ui and the input
// script's dump command). Every enabled root canvas on an active object, in the order the
// canvases were enabled, then its tree depth first, one object per line, two spaces of indent per
// level:
//
//   <name>[ (inactive)] <parts...>
//
// An inactive object is listed with "(inactive)" and its children are left out. Parts, in this
// order, for the components the object has ("-off" after a disabled one):
//   canvas(overlay|camera|world sort=N)
//   rect(x,y wxh)                 screen rectangle: bottom-left corner and size in pixels
//   group(alpha=A interactable=0|1 blocks=0|1)
//   image(sprite=NAME alpha=A[ fill=F])     "-" for no sprite; fill for filled images
//   rawimage(texture=NAME alpha=A)
//   text("...")                   the text, with \n, \" and \\ escaped
//   button(interactable|disabled[ pressed])
//   toggle(on|off interactable|disabled)
//   slider(value=V min=A max=B interactable|disabled)
//   scroll(x,y)                   normalised position
// Numbers are written with up to 6 significant digits ({:g}).

#include <string>

namespace km {

class GameObject;

class UiDump {
public:
    static std::string Dump();
    // One object's subtree, with the same format.
    static std::string DumpObject(const GameObject& root);
};

}  // namespace km
