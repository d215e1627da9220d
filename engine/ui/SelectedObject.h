#pragma once
// SelectedObject: the UI's currently selected object. A pointer that goes down on an
// interactable widget (Selectable: Button, Toggle, Slider, Scrollbar) selects that widget's
// object; code may select one itself (Set) or clear it (Set(nullptr)). Get answers null once the
// object is destroyed. Main thread only; the reset ("km.ui.selected", layer Systems) clears it.

namespace km {

class GameObject;

class SelectedObject {
public:
    static GameObject* Get();
    static void Set(GameObject* go);
};

}  // namespace km
