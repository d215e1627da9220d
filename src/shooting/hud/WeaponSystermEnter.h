#pragma once
// WeaponSystermEnter: the weapon button of the shoot screen. It shows the weapon in hand, builds
// the list of weapons the panel offers (owendWeaponList, which the shooter also reads for the
// best remaining weapon) and opens the weapon panel "UnPack/WeaponSystermNew".
//
// The list is filled by Init only while empty: in a dungeon cell battle the weapons with a
// dungeon-bullet entry of the level's fitted type, else the owned ones of that type, in the
// record's order; then the level's stored lottery weapon of that type when it is not listed yet.
// It is cleared when the button goes. The first start on an installation ("SHOP_TIPS" missing)
// stores it and shows the pointing hand. While the dungeon expedition is active the button
// listens to "ON_CHANGE_WEAPON_ICON" (permanent) and broadcasts it at its start.
//
// Opening: the hand hides, the panel is made (its `ui open` line), the button slides to x = 150
// in 0.5 s and the panel plays "WeaponSysAni"; when that clip's length has passed, in a dungeon
// cell battle "ON_UPDATE_BULLET_COUNT" false, then the battle pauses through the view's pause
// control. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/events/ListenerHandle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "shooting/record/WeaponType.h"

namespace km {
class Button;
class Image;
class RectTransform;
}  // namespace km
class ShootView;

class WeaponSystermEnter : public km::Component {
public:
    static constexpr const char* kPanelPath = "UnPack/WeaponSystermNew";
    static constexpr const char* kShopTipsKey = "SHOP_TIPS";
    static constexpr float kOpenX = 150.0f;
    static constexpr float kClosedX = -10.0f;

    static std::vector<int32_t>& owendWeaponList();
    // The level's fitted weapon type (set by Init).
    static WeaponType& weapon_Type();

    km::Handle<km::Button> btn;
    km::Handle<km::RectTransform> rect;
    km::Handle<ShootView> view;
    km::Handle<km::GameObject> hand_PromptClick;
    km::Handle<km::Image> btnImg;
    std::shared_ptr<const km::Sprite> shotGun;
    std::shared_ptr<const km::Sprite> rifle;
    std::shared_ptr<const km::Sprite> spriteArrow;
    std::shared_ptr<const km::Sprite> spriteBullet;
    km::Handle<km::Image> bulletImg;

    static void Init();
    // Opens the weapon panel; returns it (null when the template is missing).
    km::GameObject* OnClick();
    void OnChangeWepaon(WeaponType type);
    // The battle's pause through the view's pause control.
    void Pause(bool pause);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    km::ListenerHandle iconListener_;
    km::RoutineHandle openCall_;
};
