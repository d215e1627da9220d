#pragma once
// EvaluationPanel: the five-star form of the rating prompt, on the same rules and texts as
// ToEvaluate. A star sets the count (its object's name holds its index 0..4) and turns the rate
// button red; rating with no star plays the tap hint and keeps the prompt; rating with stars
// shows the feedback view, whose store button with five stars opens the store page and stores
// -1, with fewer stores -1; the background with five stars asks later, with fewer stores -1.
// Every answer enters what the opener handed and closes, and sends "EVT_REVIEW_GAME".

#include <cstdint>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ChallengeItem;

class EvaluationPanel : public km::Component {
public:
    km::Handle<km::Button> btn_rate;
    int32_t selectIndex = 0;
    km::Handle<km::Button> btn_bg;
    km::Handle<km::Button> btn_RateOnStore;
    km::Handle<km::GameObject> node_star_btn;
    km::Handle<km::GameObject> node_star_img;
    std::vector<km::Handle<km::Button>> btnStarList;
    std::vector<km::Handle<km::GameObject>> imgStarList;
    std::vector<int32_t> popUplevels;
    km::Handle<ChallengeItem> item;
    int32_t level = 0;
    km::Handle<km::Text> feedback_text;
    km::Handle<km::Text> btn_text;
    km::Handle<km::Text> inviteTxt;
    km::Handle<km::Text> rateTxt;
    km::Handle<km::GameObject> text;
    km::Handle<km::GameObject> arrow;
    km::SpriteRef btn_red;
    km::SpriteRef btn_gray;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::GameObject> feedBack;
    km::Handle<km::ClipPlayer> hintAni;

    void Awake() override;
    void Start() override;

    void OnSelectStar(km::GameObject* star);
    void OnClickRate();
    void RateOnStore();
    void OnClickBtnBg();

private:
    void Answer(bool goAhead);
};
