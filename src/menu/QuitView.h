#pragma once
// QuitView: the quit and pause dialog on the persistent overlay "QuitRootPaneNew(Clone)" (made once
// by the splash and kept for the process). It opens on the notification "quit" (its mediator) and
// on the back key (Escape; ignored while the weapon shop is open), with one of its two panels:
//   - in a field scene (SceneName::isShootingScene of the game state machine's current scene), the
//     pause panel ShootQuit: it holds the running match piece by piece (the view's tweens, the
//     round's targets, the target markers, the level clocks every frame; never the time scale or
//     the sounds) and offers Continue (restart the level at once), Home (reload it under the
//     level carousel), close (resume) and leave (to the menu scene "Game"). Without an active
//     match view (between levels, the carousel up) nothing opens;
//   - elsewhere, the quit panel GameQuit with "QUIT?": cancel closes it, quit ends the
//     application (the engine's quit; the game's quit saves run).
//
// Fade states: None -> FadeIn_Begin (open) -> FadeIn_End (after the opening clip) -> FadeOut_Begin
// (a close) -> FadeOut_End (after the closing clip: the match is released, every panel hidden).
// It opens only from None or FadeOut_End, so a second back key changes nothing. A close cancels a
// pending end of the opening clip (and of an earlier closing clip), so a close during the opening
// clip cannot leave FadeIn_End standing over a hidden dialog and lock it shut.
//
// Continue and Home first pass the ad gate: at most 0.5 s of game time waiting for a Loaded
// interstitial, shown when there is one (the action runs when it closes), else the action runs
// (no analytics). Both reload the running battle: the battle parameters' level and dungeon cell
// (setting DungonManager::IsDungon again for a cell), not Global::currLevel, which after a result
// screen's Replay already names the next level and in a dungeon is 0. The caption "LEVEL  n"
// shows the same level. In a dungeon cell battle Home restarts the battle as Continue does: a
// dungeon level is never on the level carousel.
//
// Leaving: "UI_BUTTON", "UI_SETTINGMISS" and the closing clip, the rig's arrows cleared; after the
// clip "free", every tween cancelled, a dungeon quit reported (EVT_RESULT_DUNGEON_LEVEL with
// "DUNGON_QUIT"), the scene "Game" loaded, then Global::preScene = "Splash". A leave pressed
// while the pause panel already fades out (a leave, Continue or Home under way) only plays its
// button sound, so the battle is never left twice.
//
// The single-animation variant (showQuitView, Cancel, Quit()) is an older way of driving the
// dialog that nothing in the game calls. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Shooter;
class ShootView;

class QuitView : public km::Component {
public:
    enum class QuitStatus { None = 0, FadeIn_Begin = 1, FadeIn_End = 2, FadeOut_Begin = 3, FadeOut_End = 4 };

    static constexpr const char* Anim_Name = "Quit_FadeIn";
    static constexpr const char* Anim_Out_Name = "Quit_FadeOut";
    static constexpr const char* kShootQuitFadeIn = "ShootQuitFadeIn";
    static constexpr const char* kShootQuitOut = "ShootQuitOut";
    static constexpr const char* kGameQuitFadeIn = "GameQuitFadeIn";
    static constexpr const char* kGameQuitFadeOut = "GameQuitFadeOut";
    static constexpr const char* kQuestion = "QUIT?";
    static constexpr double kAdWait = 0.5;
    static constexpr double kReplayDelay = 0.8;
    static constexpr double kVariantQuitDelay = 0.2;

    km::Handle<km::Button> btnClose;
    // Bound by nothing.
    km::Handle<km::Button> btnPlay;
    km::Handle<km::Button> btnCancel;
    km::Handle<km::Button> btnQuit;
    km::Handle<km::Button> btnContinue;
    km::Handle<km::Button> btnHome;
    km::Handle<km::Text> txtContent;
    // The panel objects: all hidden at the start and after every closing clip.
    std::vector<km::Handle<km::GameObject>> children;
    km::Handle<km::GameObject> GameQuit;
    km::Handle<km::GameObject> ShootQuit;
    km::Handle<km::Text> level;
    float t_FadeInOut = 0.0f;
    km::Handle<km::ClipPlayer> aniGameQuit;
    km::Handle<km::ClipPlayer> aniShootQuit;
    km::Handle<km::ClipPlayer> animCtrl;
    QuitStatus Status = QuitStatus::None;
    km::Handle<Shooter> shooter;
    km::Handle<ShootView> view;
    // True while the dialog holds a match.
    bool Pause = false;
    bool isPause = false;

    void showQuit_View();
    void PauseOrStart(bool isPause);
    // Stores the battle parameters (arm 1, bow, crosshair and arrow 100, the hand in use, dungeon
    // cell `cell`) and loads the level with the field and rig anew.
    void JumpToScene(int levelId, bool isReplay, int cell = 0);

    void CanelShootQuit();
    void CanelGameQuit();
    // "UI_SETTINGMISS", the clip, FadeOut_Begin; FadeOut_Complete after the clip. Returns the
    // clip's length. `done` is not used.
    float OnFadeOut(km::ClipPlayer* ani, const std::string& clipName, std::function<void()> done = {});
    void Quit(km::ClipPlayer* ani, const std::string& clipName);
    // The leave operation (btnQuit, and the quit panel's own quit button through the template).
    void OnClickQuit() { Quit(aniGameQuit.Get(), kGameQuitFadeOut); }
    void Repaly();
    void worker(int id);
    void InterstitialAd(std::function<void()> onClose);
    void DungonQuitStatistics();
    void FadeIn_Complete();
    void FadeOut_Complete();
    // The restart and back-to-carousel actions behind the ad gate.
    void Restart();
    void BackToCarousel();

    // ---- the single-animation variant ----
    void showQuitView();
    void Cancel();
    void Quit();

    // The level shown and reloaded: the battle parameters' level (Global::currLevel without them).
    static int RunningLevel();
    static int RunningCell();

    void Start() override;
    void Update() override;

private:
    km::Routine PlayInterstitialAd(std::function<void()> onClose);
    void SetGateButtons(bool interactable);
    void HideChildren();
    void ReloadRunning(bool isReplay);
    void LeaveForMenu();
};
