#pragma once
// PausePanelManager: the pause panel of the practice shooting view ("UnPack/PausePanelCS"). The
// view holds the match still by the engine's time scale; the panel only plays its fades, shows
// its pointer and takes the player back to the menu scene.
//
//   OnPause        shows goPoint, plays "ShootQuitFadeIn" and answers its length (s).
//   OnResume       plays "ShootQuitOut" and answers its length.
//   OnClickBtnMain time scale 1, "ShootQuitOut", the rig's arrows reused; after the clip "free",
//                  every tween cancelled and the scene "Game" loaded, which then sets
//                  Global::preScene to "Splash". Once only: a second press while it fades out
//                  would leave twice.
//   DoJob(stage)   behind the level-entry guard: the battle parameters of a practice battle
//                  (game type 1), the music faded over 1 s and the battle loader asked, which
//                  builds nothing for that game type.
// When it first runs btnMain is bound to OnClickBtnMain and btnClose to the view's
// OnClickPause; btnReplay is bound to nothing. Main thread only.

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class PracticeShootView;

class PausePanelManager : public km::Component {
public:
    static constexpr const char* kFadeInClip = "ShootQuitFadeIn";
    static constexpr const char* kFadeOutClip = "ShootQuitOut";

    km::Handle<km::Button> btnMain;
    km::Handle<km::Button> btnReplay;
    km::Handle<km::ClipPlayer> mAnimation;
    km::Handle<km::Button> btnClose;
    km::Handle<PracticeShootView> praShootView;
    km::Handle<km::GameObject> goPoint;

    float OnPause();
    float OnResume();
    void OnClickBtnMain();
    void DoJob(int stageId);

    void Start() override;

private:
    float PlayClip(const char* clip);
    bool leaving_ = false;
};
