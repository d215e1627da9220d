/*
 * Builds toggles at run time that switch the ground's textures and the children of root on and
 * off. Start copies the goToggle template once per texture slot, once as a separator and once per
 * child. Labels tie the parts together: a handler reads the text of the selected object and uses
 * it as the slot or child name to act on, so each label must equal that name.
 */
#include "tools/SmallTools/StatuimProfilerTest.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/SelectedObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

km::Toggle* StatuimProfilerTest::CopyToggle(const std::string& label) {
    km::Toggle* tmpl = goToggle.Get();
    if (!tmpl) return nullptr;
    km::GameObject* copy = km::Instantiate(*tmpl->GetGameObject(), tmpl->GetTransform().GetParent());
    if (!copy) return nullptr;
    copy->SetName(label);
    // Needed because Start deactivates the template before it makes the copies.
    copy->SetActive(true);
    if (auto* text = copy->GetComponentInChildren<km::Text>(true)) text->SetText(label);
    return copy->GetComponent<km::Toggle>();
}

// The toggle callbacks receive only the on/off value, so the selected object's text tells which
// entry was clicked. The result is empty when nothing is selected or it has no text.
std::string StatuimProfilerTest::SelectedLabel() {
    km::GameObject* selected = km::SelectedObject::Get();
    if (!selected) return {};
    auto* text = selected->GetComponentInChildren<km::Text>(true);
    return text ? text->GetText() : std::string();
}

void StatuimProfilerTest::Start() {
    km::GameObject* rootGo = root.Get();
    km::StaticBatching::Combine(rootGo);
    if (km::Toggle* tmpl = goToggle.Get()) tmpl->GetGameObject()->SetActive(false);
    km::Renderer* groundRenderer = ground.Get();
    for (const std::string& slot : texs) {
        if (km::Toggle* t = CopyToggle(slot)) t->OnValueChanged().Add([this](bool on) { onTextureTest(on); });
        // Remembers the texture before a toggle can clear it, so onTextureTest can put it back.
        if (groundRenderer && groundRenderer->GetMaterial())
            texsMap[slot] = std::string(groundRenderer->GetMaterial()->GetTexture(slot));
    }
    CopyToggle(kSeparator);
    // Without a root the texture toggles and the separator still exist; only the child toggles are
    // left out.
    if (!rootGo) return;
    for (int i = 0; i < rootGo->GetTransform().GetChildCount(); ++i) {
        const std::string name = rootGo->GetTransform().GetChild(i)->GetGameObject()->GetName();
        if (km::Toggle* t = CopyToggle(name))
            t->OnValueChanged().Add([this](bool on) { onToggleValueChanged(on); });
    }
}

void StatuimProfilerTest::onToggleValueChanged(bool visible) {
    km::GameObject* rootGo = root.Get();
    if (!rootGo) return;
    const std::string label = SelectedLabel();
    for (int i = 0; i < rootGo->GetTransform().GetChildCount(); ++i) {
        km::GameObject* child = rootGo->GetTransform().GetChild(i)->GetGameObject();
        // Stops at the first match, so of several children with the same name only the first is
        // switched.
        if (child->GetName() == label) {
            child->SetActive(visible);
            return;
        }
    }
}

void StatuimProfilerTest::onTextureTest(bool visible) {
    km::Renderer* groundRenderer = ground.Get();
    if (!groundRenderer || !groundRenderer->GetMaterial()) return;
    const std::string label = SelectedLabel();
    if (label.empty()) return;
    groundRenderer->GetMaterial()->SetTexture(label, visible ? texsMap[label] : std::string());
}

// texsMap is left as it is, so the toggle of this slot, if texs lists it, can still restore the
// texture.
void StatuimProfilerTest::onDeleteBtnClick() {
    if (km::Renderer* groundRenderer = ground.Get())
        if (groundRenderer->GetMaterial())
            groundRenderer->GetMaterial()->SetTexture("_MainTex", std::string());
}

KM_COMPONENT(StatuimProfilerTest, "StatuimProfilerTest", km::Field("root", &StatuimProfilerTest::root),
             km::Field("goToggle", &StatuimProfilerTest::goToggle),
             km::Field("ground", &StatuimProfilerTest::ground),
             km::Op("onDeleteBtnClick", &StatuimProfilerTest::onDeleteBtnClick),
             km::Op("onAddBtnClick", &StatuimProfilerTest::onAddBtnClick));
