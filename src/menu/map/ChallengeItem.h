#pragma once
// ChallengeItem: one level cell of the level map ("UnPack/MapItem"), drawn by its page
// (MapPage) for one entry of the level list against the best level M (PlayerProxy.maxlevel)
// and the level just chosen or played (Global.currLevel):
//   - an entry without a row (a gun stage): the gun group, grey while M < its insert index;
//   - a crowned level: the crown group with the level's weapon crown; "CrownAni" when it is
//     level M and M + 1 was just played;
//   - a time-limited level (ConstraintType 1): current (M + 1, touchable, "ButtonUnlockAni"
//     with no level chosen), later (not touchable) or passed (its number in text_time_open,
//     not touchable);
//   - a common level: current, later (not touchable) or passed (touchable again), its weapon
//     kind (the "_black" icon while M + 1 < id) and its medal (gold, silver, copper; any other
//     grade leaves `Medal` transparent).
//   A passed cell of level M plays "ButtonUnlockAni" when M + 1 was just played.
// With temporary currency pending and a level chosen, the cell of the level just played (the
// chosen one when the next stage is the machine gun, else the one before it) clears the chosen
// level 0.1 s later and has the currency animation credit the currency 0.3 s later.
//
// A tap (OnClick) opens the rating prompt at the prompt level (Global.assessmentLevel), which
// enters the cell when it closes; otherwise OnLevelEnter opens the entry panel with the map's
// cell action (`itemworker`) as its loader. Pointer down scales the button to 1.05 and lights
// `OnClicklight`, pointer up undoes it. A drag that starts on the button is handed to the list's
// scroll rect above the cell, so the map scrolls wherever the finger lands. Main thread only.

#include <cstdint>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/entry/StageWrapperData.h"

class CurrencyAniCtrl;
namespace corvane {
struct ChallengeDataDefine;
}

class ChallengeItem : public km::Component {
public:
    static constexpr const char* kUnlockAni = "ButtonUnlockAni";
    static constexpr const char* kCrownAni = "CrownAni";
    static constexpr float kPressScale = 1.05f;
    static constexpr float kClearLevelDelay = 0.1f;
    static constexpr float kCurrencyDelay = 0.3f;

    km::Handle<km::Text> text;
    km::Handle<km::Text> text_Common;
    km::Handle<km::Text> text_Time;
    km::Handle<km::Text> text_time_open;
    km::Handle<km::Text> text_Crown;
    km::Handle<km::Button> btn;
    km::Handle<km::Image> Bg;
    km::Handle<km::Image> bg_Common;
    km::Handle<km::Image> bg_Time;
    km::Handle<km::Image> Medal;
    km::Handle<km::GameObject> startPos;
    km::Handle<km::Image> OnClicklight;
    km::SpriteRef copper;
    km::SpriteRef silver;
    km::SpriteRef gold;
    const corvane::ChallengeDataDefine* challengeCfg = nullptr;
    StageWrapperData wrapperData;
    km::SpriteRef btn_Pass;
    km::SpriteRef btn_curr;
    km::SpriteRef btn_later;
    km::SpriteRef btn_Pass_time;
    km::SpriteRef btn_curr_time;
    km::SpriteRef btn_later_time;
    km::SpriteRef weapon_common;
    km::SpriteRef weapon_common_black;
    km::SpriteRef weapon_sprayer;
    km::SpriteRef weapon_sprayer_black;
    km::SpriteRef weapon_time;
    km::SpriteRef weapon_time_black;
    km::SpriteRef riflt_crown;
    km::SpriteRef shotGun_crown;
    km::Handle<km::Image> levelInfoImg;
    km::Handle<km::Image> levelInfoCrown;
    km::Handle<km::GameObject> go_Common;
    km::Handle<km::GameObject> go_Time;
    km::Handle<km::GameObject> go_Crown;
    km::Handle<km::GameObject> go_Gun;
    km::Handle<km::GameObject> gun_normal;
    km::Handle<km::GameObject> gun_gray;
    int32_t id = 0;
    km::Handle<km::ClipPlayer> ani;
    // The best level when the cell was drawn.
    int32_t maxLevel = 0;

    const EnterViewPanel::Loader& itemworker() const { return itemworker_; }
    void itemworker(EnterViewPanel::Loader worker) { itemworker_ = std::move(worker); }

    void Start() override;

    void ConfigureCellData(const StageWrapperData& wData, CurrencyAniCtrl* currencyAni);
    // The weapon-kind icon of a common level.
    void SetLevelType(const corvane::ChallengeDataDefine& row, int32_t maxLevel);
    void OnClick();
    // Sets the current level (with a best level and a row), opens the entry panel of the cell
    // with the cell action as its loader, under the parent of the "GameController" object when
    // there is one, stretched over its parent.
    void OnLevelEnter();
    void OnPointerDownBtn();
    void OnPointerUpBtn();

private:
    void ShowGroups(bool common, bool time, bool crown, bool gun);
    void Play(const char* clip);
    void SetState(const km::SpriteRef& sprite);
    bool OfferRegionalGift();

    EnterViewPanel::Loader itemworker_;
    bool dragged_ = false;
};
