#pragma once
// DungonWeaponItem: one offer of the gun factory panel (a copy of the panel's item template,
// named after its weapon id). Its button ("UI_BUTTON") chooses it on the owning panel. InitData
// shows the weapon's name, "+10" and "Weapon/WeaponDiagram/<id>", unchosen; SelectWeapon shows
// the normal background exactly when unchosen, the chosen background and mark exactly when
// chosen. Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class Button;
class Image;
class Text;
}  // namespace km
namespace corvane {
struct WeaponDefine;
}
class DungonWeaponPanel;

class DungonWeaponItem : public km::Component {
public:
    km::Handle<km::GameObject> normalBg;
    km::Handle<km::GameObject> selectBg;
    km::Handle<km::GameObject> ok;
    km::Handle<km::Image> gunIcon;
    km::Handle<km::Text> gunName;
    km::Handle<km::Text> bulletCountTxt;
    km::Handle<km::Button> btn;
    km::Handle<DungonWeaponPanel> dungonWeaponPanel;
    int32_t weaponID = 0;

    void Start() override;

    void InitData(const corvane::WeaponDefine& weapon);
    void SelectWeapon(bool select);
};
