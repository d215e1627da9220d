#pragma once
// AnimationTest: steps through the clips of two clip players (the body on its own object and
// `bow_anim`) with three immediate-mode buttons. When it starts every state of both players is
// set to loop and its name collected, in the players' order; all indexes are 0. Each GUI pass:
//   "Play Animation" (0, 0, 100, 100)  the body's mIndex-th clip; mIndex steps on
//   "Bow Animation"  (100, 0, 100, 100) the bow's mBowIndex-th clip; mBowIndex steps on
//   "Play All"       (200, 0, 200, 200) the body's and the bow's mAllIndex-th clips
// Every index wraps at the length of the list it reads: "Play All" plays the bow's clip at
// mAllIndex modulo the bow's count, and mAllIndex itself wraps at the body's count. A button
// whose player has no clips (or is missing) does nothing; "Play All" then plays the other's.

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class AnimationTest : public km::Component {
public:
    km::Handle<km::ClipPlayer> anim;
    km::Handle<km::ClipPlayer> bow_anim;
    std::vector<std::string> anim_names;
    std::vector<std::string> bowanim_names;
    int mIndex = 0;
    int mBowIndex = 0;
    int mAllIndex = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI();

private:
    int drawer_ = 0;
};
