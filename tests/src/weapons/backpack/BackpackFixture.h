#pragma once
// Fixture for the backpack screen from its shipped templates: a scene object "CameraShop" with a
// camera, the screen opened as its openers do and given its first frame, and helpers for its
// cells and looks.

#include <string>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "src/weapons/WeaponFixture.h"
#include "weapons/backpack/BackpackItemUI.h"
#include "weapons/backpack/BackpackPanelMgr.h"

namespace weapontest {

class BackpackTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        camera = km::GameObject::Create(BackpackPanelMgr::kCameraShop)->AddComponent<km::Camera>();
    }

    // Instantiates the screen and runs its first frame.
    BackpackPanelMgr* Open() {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::BackpackPanelNew));
        screen = obj ? obj->GetComponent<BackpackPanelMgr>() : nullptr;
        if (screen) handle = screen->GetHandleAs<BackpackPanelMgr>();
        Step(1);
        return screen;
    }
    BackpackItemUI* Cell(int id) const {
        const auto it = screen->itemDic.find(id);
        return it == screen->itemDic.end() ? nullptr : it->second.Get();
    }
    static bool Shown(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    static bool Press(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->Press(); }
    // The name of the model on show, empty when none.
    std::string Model() const {
        const km::GameObject* m = screen->currDispaly.Get();
        return m ? m->GetName() : std::string();
    }
    int ErrorsWith(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Lines("error"))
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    km::Camera* camera = nullptr;
    BackpackPanelMgr* screen = nullptr;
    km::Handle<BackpackPanelMgr> handle;
};

}  // namespace weapontest
