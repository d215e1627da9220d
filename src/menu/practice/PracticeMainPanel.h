#pragma once
// PracticeMainPanel: the practice hub ("UnPack/Dungeon/PracticeMainPanelVertical"): a 3D carousel
// of the practice machine guns (the common Weapon rows of type 3 by orderNum) with equip and buy
// buttons, the player's dollars, the next practice level, the daily-gold and gift-pack offers, a
// guide finger, an enter button and a back button to the menu. Nothing in the game opens it;
// CsGameView::ShowMainPanel does.
//
// Start: the canvas renders with the camera of "CameraShop"; `curLevel` = the best practice level
// + 1; the buttons are bound; the attribute cells under `pointTrans` are collected; the dollars
// are shown; the carousel is built (below); the weapon in use is shown; the guide is armed (after
// the length of `enterAnim`'s clip) and the daily-gold button shows only while
// CSAdManager::CanPlayTodayGoldAD allows it.
//
// The carousel: "UnPack/Dungeon/WeaponPoint" raised by 0.128 (0.08 when the safe area is shorter
// than the screen), its ScrollView3DUtil stepping `clearanceDistance` per page. Each weapon's model
// "Weapon/DungeonWeapon/<name>" is scaled by its exhibition data and placed at
// (clearanceDistance * n, 0, 0), n counting the models placed, so a missing model ("can not found
// weapon model<id>") closes the gap; every model but the one in use is shrunk to 0.5 and lowered by
// `offset`; then the carousel jumps to the weapon in use. A press (a ray from the hub's camera)
// on the collider "Btn_Left" or "Btn_Right" steps one page.
//
// OnPageChanged(page): the weapon of the page and its price; both arrows usable at full colour
// except the left one on the first page and the right one on the last (collider off, alpha 0.5);
// the weapon's buttons (OnSwitchWepaon: locked when the upgrade order id is below its position +
// 1, the attribute view for the weapon in use, else buy for the weapon being upgraded while not
// bought, else equip); the model shown before sinks and shrinks, the new one rises and grows (the
// first change moves none) and only the new one turns by touch.
//
// Buy needs the price in dollars: it takes it, marks the purchase Own, opens the purchase panel
// "UnPack/Dungeon/OnPurchaseSuccess", hides the carousel and equips. Equip makes the weapon the
// machine gun in use and restarts the guide. Enter ends the guide and raises "ENTER_LEVEL_CS"
// with the next practice level. Back opens the menu root, sends "ready", plays the root's entry
// clip and destroys the hub and its carousel.
//
// The guide finger points at the enter button; when the next weapon after the one in use is
// within the player's dollars and the right arrow is usable, at that arrow (under goProperty,
// mirrored). One finger at a time; EndGuide cancels the pending call and removes it; ChangeGuide
// ends and shows it again. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/content/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace corvane {
struct WeaponDefine;
}
class DailyGoldAdController;
class IapUIController;
class OnShopBuy;
class ScrollView3DUtil;
class WeaponAttributeItem;

class PracticeMainPanel : public km::Component {
public:
    static constexpr const char* kPath = "UnPack/Dungeon/PracticeMainPanelVertical";
    static constexpr const char* kPortraitPath = "UnPack/DungeonPorTrait/PracticeMainPanelHor";
    static constexpr const char* kWeaponPointPath = "UnPack/Dungeon/WeaponPoint";
    static constexpr const char* kModelFolder = "Weapon/DungeonWeapon/";
    static constexpr const char* kUpgradeFxPath = "UnPack/FX/fx_ui_weapon_light_lizi";
    static constexpr const char* kCameraShop = "CameraShop";
    static constexpr float kPointRise = 0.128f;
    static constexpr float kPointRiseSafeArea = 0.08f;

    km::Handle<km::Button> btnPurchase;
    km::Handle<km::Button> btnEquip;
    km::Handle<km::Button> btnEnter;
    km::Handle<km::GameObject> btnLock;
    km::Handle<km::GameObject> goBtn;
    km::Handle<km::GameObject> goProperty;
    km::Handle<km::Text> coins;
    const corvane::WeaponDefine* curWeapon = nullptr;
    km::Handle<km::GameObject> preBtnState;
    km::Handle<km::GameObject> pointTrans;
    std::vector<km::Handle<WeaponAttributeItem>> attributeItemArray;
    std::vector<int32_t> mWeapon;
    std::vector<int32_t> weaponList;
    float clearanceDistance = 0.22f;
    km::Handle<km::SpriteRenderer> btn_left;
    km::Handle<km::SpriteRenderer> btn_right;
    km::Handle<km::Canvas> mCanvas;
    km::Handle<km::Text> weaponName;
    km::Handle<km::Text> curLevel;
    std::vector<km::Handle<km::GameObject>> weaponModelList;
    int32_t preIndex = -1;
    km::Handle<km::Button> btn_Back;
    km::Handle<km::Text> curWepaonPrice;
    km::Handle<km::Camera> mCamera;
    km::Handle<ScrollView3DUtil> scrollView3D;
    float offset = 0.03f;
    km::Handle<km::GameObject> goFx_1;
    km::TemplateRef goFx_2;
    km::TemplateRef fingerGuide;
    km::Handle<km::GameObject> mFinger;
    km::RoutineHandle mCall;
    km::Handle<km::ClipPlayer> enterAnim;
    km::Handle<km::Button> btn_DailyGold;
    km::Handle<km::GameObject> dailyParent;
    km::Handle<km::GameObject> topRight;
    km::Handle<km::Button> btn_Shop;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetCoins();
    void HideDailyGold();
    void ShowWeaponList(bool flag);
    void ChangeGuide();
    void EndGuide();
    void ShowGuide();
    void SetWeaonShowOrHide(bool flag) { ShowWeaponList(flag); }

    void OnPageChanged(int index);
    void OnSwitchWepaon();
    void OnClickEquip();
    // The opened purchase panel; null when nothing was bought.
    OnShopBuy* OnClickPurchase();
    void OnClickEnter();
    void OnClickBack();
    // The opened panel (null when the template is missing).
    DailyGoldAdController* OnClickDailyGold();
    // The opened store (null when the template is missing).
    IapUIController* OnClickShopBtn();
    void CheckShopBtn();
    void RefreshAttriState();
    void OnWeaponUpgradeComplete();
    void OnUpgradeComPlete();

    // The carousel's object (the created weapon point); null before Start or after Back.
    km::GameObject* WeaponPoint() const { return weaponPoint_.Get(); }

private:
    void InitWeaponModel();
    void SetArrow(const km::Handle<km::SpriteRenderer>& arrow, bool usable);
    static bool ArrowUsable(const km::Handle<km::SpriteRenderer>& arrow);
    int PositionOf(int32_t weaponId) const;

    km::Handle<km::GameObject> weaponPoint_;
};
