#pragma once
// UIWind_Indicator: the wind indicator of the shoot screen: a strength number and a direction
// arrow that show up where a new wind appears and then park in a corner; it also plays the
// animation of a removed wind.
//
// showWindUI(wind, buffed wind) (both the x 20 values) does nothing for a buffed wind of length
// 0.01 or less. Otherwise the indicator shows at windInitPos with scale 1, txt_WindNum reads the
// buffed strength and windChange the strength removed ("{0:F1}" of GetWindNum), the arrow turns to
// point along the buffed wind, the state is ChangeWind and one frame later the fade-in runs: scale
// 0.2, then 1.1 at 0.2 s, 1 at 0.3 s, the arrow (started half a unit off) home at anchorInd at
// 0.8 s, and from 1.6 s the fade-out: scale 0.5 and the move to anchor in t_fadeOut, then, at
// anchor, scale 0.556 down to 0.5 in 0.1 s and the state None. 1.5 s into the fade-in
// "ON_SHOW_SKILL_BTN" is broadcast. showRemoveWindUI is the same but fades in only from None.
// DisableWind (the mate skill that removes the wind) runs only from None: state DisableWind, the
// move to windInitPos in 0.2 s, then the clip "WindDisableAni", and after its length the indicator
// at anchor and the state None. Destroying the indicator cancels what is pending. Main thread
// only.

#include <string_view>

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIWind_Indicator : public km::Component {
public:
    enum class UIState { None = 0, ChangeWind = 1, DisableWind = 2 };
    static constexpr float rad = 57.29578f;
    static constexpr std::string_view kDisableClip = "WindDisableAni";

    km::Handle<km::Text> txt_WindNum;
    km::Handle<km::Image> img_Indicator;
    km::Handle<km::GameObject> anchor;
    km::Handle<km::GameObject> anchorInd;
    km::Handle<km::GameObject> windInitPos;
    km::Handle<km::Text> windChange;
    float t_fadeOut = 0.1f;
    km::Handle<km::ClipPlayer> mAnimation;
    UIState mState = UIState::None;

    void showWindUI(const glm::vec3& windVec, const glm::vec3& windVecWithBuff);
    void showRemoveWindUI(const glm::vec3& windVec, const glm::vec3& windVecWithBuff);
    void DisableWind();
    void OnInit();
    // max(the length rounded to 2 decimals, 0.1).
    static double GetWindNum(const glm::vec3& v);

    void OnDestroy() override;

private:
    void Show(const glm::vec3& windVec, const glm::vec3& windVecWithBuff, bool alwaysFadeIn);
    void FadeIn();
    void FadeOut();

    km::TweenHandle ltd;
    km::TweenHandle ltdRemoveWind;
};
