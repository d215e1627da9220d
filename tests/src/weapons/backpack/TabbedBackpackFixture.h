#pragma once
// Fixture for the tabbed backpack on its test template (fixtures/TabbedBackpack.json: the tab
// buttons with their open marks, a `content` row with a horizontal layout group of spacing 20
// and left padding 30, the picture widget, the name and badge, the dollar text and the bullet
// stock bar), the view opened as a template instance and given its first frames, and helpers
// for its cells.

#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/UnPackTemplates.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/UIManager.h"
#include "weapons/backpack/BackPackItemView.h"
#include "weapons/backpack/BackPackPanelView.h"

namespace weapontest {

class TabbedBackpackTest : public WeaponTest {
protected:
    static constexpr const char* kTemplate = "Test/TabbedBackpack";
    static constexpr float kSpacing = 20.0f;
    static constexpr float kLeftPadding = 30.0f;

    void SetUp() override {
        WeaponTest::SetUp();
        std::ifstream in(std::string(KM_SOURCE_DIR) +
                         "/tests/src/weapons/backpack/fixtures/TabbedBackpack.json");
        std::stringstream json;
        json << in.rdbuf();
        ASSERT_FALSE(json.str().empty());
        AddTemplate(kTemplate, json.str());
        UIManager::InitRewardWeaponList();
    }

    // Instantiates the view and runs its first frame and its cells' first frame.
    BackPackPanelView* Open() {
        km::GameObject* obj = UnPackTemplates::Instantiate(kTemplate);
        view = obj ? obj->GetComponent<BackPackPanelView>() : nullptr;
        if (view) handle = view->GetHandleAs<BackPackPanelView>();
        Step(2);
        return view;
    }
    BackPackItemView* Cell(int id) const {
        const auto it = view->itemDic.find(id);
        return it == view->itemDic.end() ? nullptr : it->second.Get();
    }
    static bool Shown(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    static bool Press(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->Press(); }
    static glm::vec2 Size(const km::Component& c) {
        return c.GetGameObject()->GetComponent<km::RectTransform>()->GetSizeDelta();
    }
    float RowWidth() const {
        return view->content.Get()->GetComponent<km::RectTransform>()->GetSizeDelta().x;
    }
    // The open mark of a tab button: its second child.
    static bool TabOpen(const km::Handle<km::Button>& tab) {
        return tab.Get()->GetTransform().GetChild(1)->GetGameObject()->IsActiveSelf();
    }
    int ErrorsWith(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Lines("error"))
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    BackPackPanelView* view = nullptr;
    km::Handle<BackPackPanelView> handle;
};

}  // namespace weapontest
