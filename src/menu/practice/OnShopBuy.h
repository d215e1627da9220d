#pragma once
// OnShopBuy: the panel that presents a weapon just bought in the practice hub
// ("UnPack/Dungeon/OnPurchaseSuccess"). OnInit plays SE_CLASSIC_RESULT_WIN (with sound effects
// on), renders with the hub's camera, writes the weapon's name, shows its model
// "Weapon/DungeonWeapon/<name>" where its exhibition data for the buy panel puts it, and plays
// the settle effect pair (the second copy mirrored, 1 s later). Continue and close both destroy
// the model and the panel, show the hub's carousel again and restart its guide. Destroying the
// panel destroys both effect copies.

#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace corvane {
struct WeaponDefine;
}
class PracticeMainPanel;

class OnShopBuy : public km::Component {
public:
    static constexpr const char* kPath = "UnPack/Dungeon/OnPurchaseSuccess";
    static constexpr const char* kPortraitPath = "UnPack/DungeonPorTrait/OnPurchaseSuccess";
    static constexpr float kRightFxDelay = 1.0f;

    km::Handle<PracticeMainPanel> mainPanel;
    km::Handle<km::Button> btnContinue;
    km::Handle<km::Text> weaponName;
    km::Handle<km::GameObject> goWeapon;
    km::Handle<km::Button> btnClose;
    km::TemplateRef goFx;
    km::Handle<km::GameObject> go_fx_left;
    km::Handle<km::GameObject> go_fx_right;

    void Start() override;
    void OnDestroy() override;
    void OnInit(PracticeMainPanel* panel, const corvane::WeaponDefine* weapon);
    void Close();
};
