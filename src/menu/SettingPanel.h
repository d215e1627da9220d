#pragma once
// SettingPanel and SettingView: the older settings components (nothing in the game creates
// them). Their music and sound switches work as UISettingPanel's, on `bgm` and `soundeff` with
// the four sprites; quit sends "quit". switchFullSetting shows the panel from None or Hide (the
// show clip, "UI_BUTTON"), hides it from Show (the hide clip, "UI_SETTINGMISS") and ignores
// Showing and Hiding; the finished calls at the clips' ends settle Show and Hide and invert
// showOrHide.
//   SettingPanel: clips "UI_Setting_Show" / "UI_Setting_Hide" on its own animator; every frame a
//   touch that is not over a UI object tagged "miss" hides a shown panel.
//   SettingView: clips "SettingAniEnter" / "SeetingAniOut" on `ani`; it collects the clip names
//   of `ani` at its start; OnEnter and OnClose play the first and second collected clip (with
//   "UI_BUTTON" and "UI_SETTINGMISS"), or log one error when fewer than two were collected;
//   ToEvaluate opens the store page ("market://details?id=<package id>"); `btn` closes it.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/sound/MuteType.h"

enum class SettingAnimStatus { None = 0, Show = 1, Showing = 2, Hide = 3, Hiding = 4 };

// The switches, quit and the show/hide states both components share.
class SettingSwitches : public km::Component {
public:
    km::Handle<km::Image> bgm;
    km::Handle<km::Image> soundeff;
    km::Handle<km::Button> btnBgm;
    km::Handle<km::Button> btnSoundeff;
    km::Handle<km::Button> btnQuit;
    km::SpriteRef bgmOn;
    km::SpriteRef bgmOff;
    km::SpriteRef soundOn;
    km::SpriteRef soundOff;
    std::function<Qel::Sound::MuteType()> SwitchBGM;
    std::function<Qel::Sound::MuteType()> SwitchSound;
    bool showOrHide = false;
    SettingAnimStatus status = SettingAnimStatus::None;

    void Init(int16_t mute);
    void BgmSwitch();
    void SoundSwitch();
    void QuitGame();
    void switchFullSetting();
    void showFullSettingFinished();
    void hideFullSettingFinished();

    void Start() override;

protected:
    virtual void PlayShow() = 0;
    virtual void PlayHide() = 0;
};

class SettingPanel : public SettingSwitches {
public:
    static constexpr const char* kShow = "UI_Setting_Show";
    static constexpr const char* kHide = "UI_Setting_Hide";
    static constexpr const char* kMissTag = "miss";

    km::Handle<km::Animator> animator;

    void Start() override;
    void Update() override;

protected:
    void PlayShow() override;
    void PlayHide() override;
};

class SettingView : public SettingSwitches {
public:
    static constexpr const char* kShow = "SettingAniEnter";
    static constexpr const char* kHide = "SeetingAniOut";
    static constexpr const char* kNoClip = "can not found this clip>>>>>>>>>>>>>>>>>>>>";

    km::Handle<km::RectTransform> settingPanel;
    km::Handle<km::Button> btn;
    km::Handle<km::Button> btn_evaluate;
    km::Handle<km::ClipPlayer> ani;
    std::vector<std::string> aniClipName;

    void Start() override;
    void OnEnter();
    void OnClose();
    void ToEvaluate();

protected:
    void PlayShow() override;
    void PlayHide() override;
};
