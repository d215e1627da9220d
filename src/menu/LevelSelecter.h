#pragma once
// LevelSelecter: the level-carousel overlay "UnPack/LevelSelecter", made once on first use and
// kept across scene loads; it is only ever activated and deactivated. So far the part the battle
// loader drives: showing and hiding it, its fades (the mask, the animator triggers "FadeIn" and
// "FadeOut", the three buttons of its first child "Main" made clickable or not) and the
// automatic entry: while IsAutoEnter is set, showing it sends no "BlurOpen", and when it becomes
// active it clears the flag, hides itself and shows the player (LevelHelper::ShowPlayer).
//
// The road between levels: ShowWinOrLoss loads the result screen ("Unpack/BattleResultPanel")
// and, when it arrives (loadFinished), shows the overlay, stores a win in the level-progress
// record (saved on the worker), moves on to the next level whatever the result (LoadNext: the
// played level's lottery result is deleted, Global's current level goes one past it, the carousel
// is refreshed to the level after the loaded one, whose field then loads behind the screen),
// hides the overlay's first child and shows the result under the overlay. Start (btnStart) opens
// the level entry panel of the carousel's selected level, or the rate-the-app prompt at the
// assessment level. The ad-reward button opens the watch-ads panel, the weapon-shop button the
// backpack (both kept across scene loads); the shop also ends the current level and merges the
// pending temporary currency.
//
// Faults handled:
//   - A result load that brings no template: one error line and the first child shown again,
//     no screen (the progress step and LoadNext have run).
//   - A load that did not come from the carousel (a map cell, the pause dialog, the fail panel)
//     leaves the carousel on another level: FadeOut seats the carousel on the loaded level when
//     that level is ordinary and open, without a load.
//   - Start works only while the selected level is the loaded one and no field load runs: it is
//     not interactable otherwise (checked every frame) and a press then does nothing, so no entry
//     opens over another level's field.
//   - The result screen's Replay leaves the first child hidden: FadeOut shows it again unless a
//     result screen is still over the overlay, so the overlay never comes back without buttons.
// Main thread only.

#include "engine/anim/Animator.h"
#include "engine/res/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class LevelSelecter : public km::Component {
public:
    static constexpr const char* kBlurOpen = "BlurOpen";
    static constexpr const char* kFadeIn = "FadeIn";
    static constexpr const char* kFadeOut = "FadeOut";

    km::Handle<km::Button> btnStart;
    km::Handle<km::Button> btn_AdReward;
    km::Handle<km::Button> btn_WeaponShop;
    km::Handle<km::Animator> animator;
    // The input-blocking cover shown while a field loads.
    km::Handle<km::GameObject> mask;

    // A replay is pending (false at start).
    static bool& IsAutoEnter();

    // Makes the overlay when there is none, sends "BlurOpen" unless IsAutoEnter is set,
    // activates it and returns it (null when the template is missing).
    static LevelSelecter* ShowLevelSelecter();
    // Deactivates the overlay when it exists.
    static void HidLevelSelecter();
    // The overlay, made and shown on first use; an existing one is neither shown nor hidden.
    static LevelSelecter* Instance();
    // The overlay when it exists, else null (never makes it).
    static LevelSelecter* Current();

    // Shows the mask, fires "FadeIn" and makes the three buttons not clickable.
    void FadeIn();
    // Hides the mask, fires "FadeOut" and makes the three buttons clickable.
    void FadeOut();

    // Loads the result screen; loadFinished runs when it arrives.
    void ShowWinOrLoss();
    void loadFinished(const km::AssetRef& asset);
    void LoadNext();
    // The Start button.
    void ClickStart();
    // The ad-reward button.
    void EnterAdReward();
    // The weapon-shop button.
    void OnClickWeaponShop();
    // Whether Start may open the selected level now: its field is the loaded one and no field
    // load runs (true without a carousel).
    static bool StartReady();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetButtons(bool interactable);
    // Between FadeIn and FadeOut.
    bool covered_ = false;
};
