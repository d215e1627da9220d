#pragma once
// HeadShotCtrl: the head-shot label "x{0}" of the practice HUD. A head shot raises the player's
// head-shot count; the first one (the label hidden) shows the group and plays "HeadShotShow",
// and after that clip the count shows with "HeadShotTextAni"; one while the label shows plays
// "HeadShotTextAni" with the new count at once. The label hides `timer` seconds after the last
// head shot. Main thread only.

#include <memory>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class PlayerInfo;

class HeadShotCtrl : public km::Component {
public:
    static constexpr const char* kShowClip = "HeadShotShow";
    static constexpr const char* kTextClip = "HeadShotTextAni";

    // ---- template ----
    km::Handle<km::Text> headShotCount;
    km::Handle<km::ClipPlayer> mAni;
    km::Handle<km::GameObject> point;
    float timer = 5.0f;

    float curTime = 0.0f;
    bool isShow = false;

    void OnHeadShot(const std::shared_ptr<PlayerInfo>& CurPlayer);
    void Update() override;

private:
    void ShowCount(int count);
};
