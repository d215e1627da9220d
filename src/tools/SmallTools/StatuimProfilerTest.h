#pragma once
// StatuimProfilerTest: switches the ground's textures and the children of `root` by toggles.
// When it starts: the static meshes under `root` are combined for batched drawing, the template
// toggle `goToggle` is hidden, and visible copies of it are made beside it: one per texture slot
// of `texs` (labelled with the slot; its changes call onTextureTest; the ground material's
// texture in that slot is remembered), one labelled "=================" without a handler, and
// one per child of `root` (labelled with the child's name; its changes call
// onToggleValueChanged). Both handlers act on the label of the UI's selected object: a child of
// `root` is shown or hidden; a slot gets its remembered texture back, or none when switched off.
// onDeleteBtnClick clears "_MainTex"; onAddBtnClick does nothing.

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class GameObject;
class Renderer;
class Toggle;
}  // namespace km

class StatuimProfilerTest : public km::Component {
public:
    static constexpr const char* kSeparator = "=================";

    void Start() override;
    void onToggleValueChanged(bool visible);
    void onTextureTest(bool visible);
    void onDeleteBtnClick();
    void onAddBtnClick() {}

    km::Handle<km::GameObject> root;
    km::Handle<km::Toggle> goToggle;
    km::Handle<km::Renderer> ground;
    std::vector<std::string> texs = {"_MainTex", "_RTex", "_GTex", "_BTex", "_ATex", "_MaskTex"};
    std::map<std::string, std::string> texsMap;

private:
    km::Toggle* CopyToggle(const std::string& label);
    static std::string SelectedLabel();
};
