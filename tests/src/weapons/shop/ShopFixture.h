#pragma once
// Fixture for the weapon shop from its shipped templates: a scene object "CameraShop" with a
// camera, the shop opened as its opener does (instantiated, then stepped until its cells have
// appeared) and helpers for its cells and groups.

#include <string>

#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "src/weapons/WeaponFixture.h"
#include "weapons/shop/WeaponItemUI.h"
#include "weapons/shop/WeaponShopPanel.h"
#include "weapons/shop/WeaponTypeManager.h"

namespace weapontest {

class ShopTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        camera = km::GameObject::Create(WeaponShopPanel::kCameraShop)->AddComponent<km::Camera>();
    }

    // Instantiates the shop and steps `frames` frames (by default until a tab's cells are all shown).
    WeaponShopPanel* Open(int frames = 20) {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::ShopPanel));
        shop = obj ? obj->GetComponent<WeaponShopPanel>() : nullptr;
        if (shop) handle = shop->GetHandleAs<WeaponShopPanel>();
        Step(frames);
        return shop;
    }
    WeaponTypeManager* Tabs() const { return shop->typeManager.Get(); }
    WeaponItemUI* Cell(int id) const {
        const auto it = Tabs()->itemDic.find(id);
        return it == Tabs()->itemDic.end() ? nullptr : it->second.Get();
    }
    static bool Shown(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    static bool Shown(const km::Handle<km::Text>& h) {
        return h.Get() && h.Get()->GetGameObject()->IsActiveSelf();
    }
    static bool Press(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->Press(); }
    static std::string TextOf(const km::Handle<km::Text>& t) {
        return t.Get() ? t.Get()->GetText() : "<none>";
    }
    // Selects a cell as a touch does.
    bool Select(int id) const {
        WeaponItemUI* cell = Cell(id);
        return cell && Press(cell->btn);
    }
    // The name of the model on show, empty when none.
    std::string Model() const {
        const km::GameObject* m = shop->currDispaly.Get();
        return m ? m->GetName() : std::string();
    }
    int ErrorsWith(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Lines("error"))
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    int LinesStarting(const std::string& kind, const std::string& start) const {
        int n = 0;
        for (const std::string& l : Lines(kind))
            n += l.starts_with(start) ? 1 : 0;
        return n;
    }

    // The player record in memory, for states no setter makes (an entry taken away).
    static corvane::data::PlayerInfo& Record() {
        return const_cast<corvane::data::PlayerInfo&>(corvane::Player::instance().Info());
    }
    template <class Entries>
    static void EraseKey(Entries* entries, int key) {
        for (auto it = entries->begin(); it != entries->end(); ++it)
            if (it->key() == key) {
                entries->erase(it);
                return;
            }
    }

    km::Camera* camera = nullptr;
    WeaponShopPanel* shop = nullptr;
    km::Handle<WeaponShopPanel> handle;
};

}  // namespace weapontest
