#pragma once
// The menu's small companions.
//   GameMainMenu: when it starts, tweens each rectangle of ani_Rect to the anchored position
//   (0, 0) over 0.3 s, linearly.
//   GameMainPanel: when created gives its canvas the main camera and makes its effect (goFx from
//   FX); when it starts binds btnLogin to OnLogin, which activates the practice hub
//   (praMainPanel, when set) and destroys this panel; the effect dies with it.
//   GameEnterCtrl: OnEnter and OnLevelEnter do nothing. PlayAni(animation, name, interval, loop)
//   plays the clip; with loop set it plays it again (and goes on looping) the clip's length plus
//   `interval` later, on game time, while the animation still exists.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Qel::Data {
class PlayerProxy;
}
class PracticeMainPanel;

class GameMainMenu : public km::Component {
public:
    static constexpr double kSlide = 0.3;

    std::vector<km::Handle<km::RectTransform>> ani_Rect;

    void Inint();
    void Start() override { Inint(); }
};

class GameMainPanel : public km::Component {
public:
    km::Handle<km::Button> btnLogin;
    std::shared_ptr<const km::Template> FX;
    km::Handle<km::GameObject> goFx;
    km::Handle<PracticeMainPanel> praMainPanel;

    void OnLogin();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

class GameEnterCtrl : public km::Component {
public:
    static constexpr const char* UNLOCK_ENTER_BTN = "UNLOCK_ENTER_BTN";
    static constexpr const char* LOCKED_ANI = "BtnEnterLocked";
    static constexpr const char* ON_UNLOCK = "BtnEnterOnUnlock";
    static constexpr const char* UNLOCKED = "BtnEnterUnlocked";

    km::Handle<km::Button> btn_Enter;
    std::function<void(int)> loadScene;
    km::Handle<km::Text> text;
    km::Handle<km::Text> curLevel;
    km::Handle<km::ClipPlayer> mAnim;
    int btnUnlockLv = 20;
    int btnShowLv = 15;
    Qel::Data::PlayerProxy* pProxy = nullptr;

    void OnEnter() {}
    void OnLevelEnter() {}
    static void PlayAni(km::ClipPlayer* animation, const std::string& name, float interval, bool loop);
};
