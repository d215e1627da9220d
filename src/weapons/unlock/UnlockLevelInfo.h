#pragma once
// UnlockLevelInfo: one milestone button of the reward track (UnlockProgressInfo). OnSetBtnInfo
// shows a milestone level: hidden above currMaxLevel; a box milestone when the level's
// ChallengeData row has ConstraintType 1, a common one otherwise; all three texts show the level;
// the button picture follows whether the best level has reached it (a box milestone also shows its
// open or closed text). Main thread only.

#include <cstdint>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UnlockLevelInfo : public km::Component {
public:
    static constexpr int32_t kBoxConstraint = 1;

    km::Handle<km::Image> btn_common;
    km::Handle<km::Image> btn_box;
    km::SpriteRef btn_later;
    km::SpriteRef btn_pass;
    km::SpriteRef box_later;
    km::SpriteRef box_pass;
    km::Handle<km::GameObject> common_btn;
    km::Handle<km::GameObject> box_btn;
    km::Handle<km::Text> text_common;
    km::Handle<km::Text> text_box_open;
    km::Handle<km::Text> text_box_close;
    int32_t currMaxLevel = 433;

    void OnSetBtnInfo(int32_t level);
};
