#pragma once
// MateSkillContrl: the mate skills of the battle HUD (with the A/B mate switch on; off, nothing
// here acts). On creation a player at best level 500 or more is granted mate 0 (once: an owned
// mate is left alone). On its first frame the skill panel lists one entry (MateSkillInfo) per
// collected GameMate row in table order: a mate whose every piece holds at least its
// maxFragmentCount fragments, whatever its state. "ON_SHOW_SKILLINFO" (the HUD's skill button)
// opens the panel when it lists anything.
//
// The remove-wind button: on "ON_SHOW_SKILL_BTN" (the wind indicator after a fade-in) on a level
// with wind (windMax above 0) and the wind switch on, the check runs once per HUD and shows the
// button when a mate gives RemoveWindNextRound; a broadcast on a level without wind does not use
// the check up. Its press plays SE_SCORE_SHOW, removes the wind until the next wind roll, plays
// the indicator's disable animation and hides the button. Main thread only.

#include <cstdint>

#include "engine/events/ListenerHandle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MateSkillContrl : public km::Component {
public:
    static constexpr const char* BTN_NAME = "BtnSkillInfo";
    static constexpr int32_t kMateLevel = 500;

    km::Handle<km::GameObject> goPrefab;
    km::Handle<km::GameObject> content;
    km::Handle<km::GameObject> mTransPoint;
    // The button's group (the HUD greys it while a rifle aims); its object holds the button.
    km::Handle<km::CanvasGroup> btn_removeWind;
    bool hasSkill = false;
    km::Handle<km::Button> btnClose;
    bool isInit = false;

    void Awake() override;
    void Start() override;

    void HandleMateSkill();
    static bool IsCollected(int32_t mateId);
    void ShowRemoveWindBtn();
    void OnClickRemoveWind();
    void OnShowSkillInfo();

private:
    km::Subscription infoListener_;
    km::Subscription windListener_;
};

// One entry of the skill list.
class MateSkillInfo : public km::Component {
public:
    km::Handle<km::Image> icon;
    km::Handle<km::Image> bgText;
    km::Handle<km::Text> textInfo;
    km::SpriteRef icon_crown;
    km::SpriteRef icon_gold;
    km::SpriteRef icon_windResistance;
    km::SpriteRef icon_times;
    km::SpriteRef icon_disableWind;
    km::SpriteRef bgText_blue;
    km::SpriteRef bgText_green;

    void OnInit(int32_t mateId);
};
