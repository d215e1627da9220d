#pragma once
// GivingWeaponsPanel: the gift pop-up ("UnPack/GiveGiftsPanel") that gives a present before a
// level and then leads on to it. Its openers (the level map cell of levels 7, 25 and 38, the
// result screens) instantiate the template and call one mode:
//   - OnGiveCurrency: the one-time gift of 1000 dollars ("GIFT", the gift box); the opener also
//     clears `isWeapon`. Its button hides the pop-up body and hands the amounts to the
//     settlement panel (`settle`), which counts them up; its receive button pays, stores
//     "AlreadyReceived" 1 and opens the rating prompt with this panel's `item` and `level`.
//   - OnGiveWeapon(id, isFree): the weapon's name and picture (`weapon_2` for weapon 2,
//     `weapon_16` for any other id). Its button makes the weapon Own and in use (whatever was
//     held), then goes on to the level when `isPureFree`, else opens the rating prompt and plays
//     the pop-up clip backwards; either way the panel is destroyed.
// Going on (DoJob): `item` (a level map cell) enters its level; `level` above 0 opens that
// level's entry panel 0.8 s later with the start step `worker`. Neither delayed step holds the
// panel: it is gone by then.
//
// When made it plays "GiveGiftsPanelAni" and the sound UI_TURN_OUT; on its first frame the
// button is wired for the mode and the hint shows the device language's gift text (English for
// a language the table does not hold). Main thread only.

#include <cstdint>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct LanguageInfo;
struct StageWrapperData;
class ChallengeItem;
class UISettle;

class GivingWeaponsPanel : public km::Component {
public:
    static constexpr int32_t kGiftDollars = 1000;
    static constexpr const char* kAni = "GiveGiftsPanelAni";
    static constexpr const char* kGiftName = "GIFT";

    km::Handle<km::Text> mText;
    // The gift texts of the device's language (set on the first frame).
    const LanguageInfo* languageInfo = nullptr;
    km::Handle<km::Button> btn;
    int32_t weaponID = 0;
    km::Handle<ChallengeItem> item;
    int32_t level = 0;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Text> rewardName;
    km::Handle<km::GameObject> currlevel;
    km::Handle<km::GameObject> img_box;
    km::Handle<km::GameObject> img_weapon;
    bool isWeapon = true;
    km::Handle<km::GameObject> go_panel;
    km::Handle<UISettle> settle;
    km::Handle<km::Image> gun;
    km::SpriteRef weapon_16;
    km::SpriteRef weapon_2;
    bool isPureFree = false;

    void Awake() override;
    void Start() override;

    void OnGiveWeapon(int32_t weaponID, bool isFree);
    void OnGiveCurrency();
    void DoJob();
    void SetTheLanguage();
    // The currency button: the amounts handed to the settlement panel and counted up.
    void OnClickCurrency();
    // The weapon button.
    void OnClickWeapon();
    // The other weapon step (no button calls it): the weapon given, the panel gone, the level.
    void OnClickOnIOS();
    // "GiveGiftsPanelAni" from its end at speed -1.
    void PlayAniBackwards();

    // The level's entry panel 0.8 s later, with `worker` as its start step.
    static void OpenLevel(int32_t level);
    // The start step: nothing without a challenge row or while a level entry is under way;
    // else the level's battle parameters, the music faded and the battle field loaded.
    static void worker(const StageWrapperData& wrapperData);

private:
    void GiveWeapon() const;
};
