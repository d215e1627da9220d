#pragma once
// GameBGView: the menu root's background: the currency counters and the buttons to the other
// screens. At its start it plays the entry clip "EnterMapViewAni" when the previous scene was the
// splash, gives its canvas the main camera and binds the weapon-shop button. PlayAni plays the
// entry clip at speed 0.7 unless it already plays (the scene's entry and the screens that return
// by creating a menu root call it). Refresh shows the player's dollars (CurrencyScaleConversion)
// and talent points. The live one (the last created) is Current(), for screens that change the
// currency while it shows.
//
// Leaving the menu (the template binds the gift-bag, dungeon and ad-reward buttons): each
// cancels the pending UI delayed call, opens its screen, sets Global::currLevel to 0, destroys
// the tab bar (when one opened the root) and the menu root and merges the temporary currency;
// the gift bag, the ad reward and the weapon shop play "UI_BUTTON", the dungeon reports
// EVT_ENTER_DUNGEON ("TalentDoor", the dungeon round) instead. Main thread only.

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Qel::Data {
struct PlayerShootParam;
}
class GameView;

class GameBGView : public km::Component {
public:
    static constexpr const char* kEnterAni = "EnterMapViewAni";
    static constexpr float kEnterSpeed = 0.7f;
    static constexpr const char* kDungeonDoor = "TalentDoor";

    km::Handle<km::Canvas> canvas;
    km::Handle<km::Image> bgImg;
    km::SpriteRef winBg;
    km::SpriteRef loseBg;
    km::Handle<km::Text> dollarTxt;
    km::Handle<km::Text> talentPointTxt;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Button> btnInPurchase;
    km::Handle<km::Button> btnDungon;
    km::Handle<km::Button> btnAdReward;
    km::Handle<km::Button> btnWeaponShop;
    km::Handle<GameView> gameView;

    void PlayAni();
    void Refresh();
    void showWinOrLoseBg(const Qel::Data::PlayerShootParam& param);
    void OnClickGiftBag();
    void EnterAdReward();
    void OnClickBtnDungon();
    void OnClickWeaponShop();

    // The live view; none when no menu background exists.
    static GameBGView* Current();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Destroys the tab bar that opened the root, when there is one.
    void DestroyBar();
    void DestroyRoot();
};
