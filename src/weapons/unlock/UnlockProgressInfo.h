#pragma once
// UnlockProgressInfo: the reward track of the older end screen (WinOrLosePanel): for a level it
// works out the three milestone levels of the block the level lies in and the track's progress,
// the end frame of the screen's progress-slider clip, and shows a cover (low levels) or a
// treasure box (high levels) with their idle and open clips.
//
// Blocks: levels up to 20 in blocks of 10 (milestones at steps 3, 6, 9), above 20 in blocks of
// 20 (steps 6, 11, 16). With a the level's step in its block: progress 7a - 7, and 63 (blocks of
// 10) or 133 (blocks of 20) on a block's last level. The cover shows up to level 80, the box
// above. The three milestone buttons (level_1..level_3) show the milestones; the locked and open
// weapon pictures take the sprite of the level's band from spritLock and spritOpen (up to 10,
// 11-20, 21-40, 41-60, above 60; a band without a sprite leaves the picture as it is). Main
// thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "weapons/unlock/UnlockLevelInfo.h"

enum class TreasureBoxAni : int32_t { BoxIdle = 0, BoxOpen = 1, CoverIdle = 2, CoverOpen = 3 };

class UnlockProgressInfo : public km::Component {
public:
    static constexpr const char* kBoxIdle = "BoxIdleAni";
    static constexpr const char* kBoxOpen = "BoxOpenAni";
    static constexpr const char* kCoverIdle = "CoverIdleAni";
    static constexpr const char* kCoverOpen = "CoverOpenAni";

    km::Handle<km::ClipPlayer> boxAni;
    km::Handle<km::ClipPlayer> coverAni;
    km::Handle<km::GameObject> goBox;
    km::Handle<km::GameObject> goCover;
    km::Handle<UnlockLevelInfo> level_1;
    km::Handle<UnlockLevelInfo> level_2;
    km::Handle<UnlockLevelInfo> level_3;
    km::Handle<km::Image> gunLock;
    km::Handle<km::Image> gunOpen;
    // Five sprites each, by level band.
    std::vector<km::SpriteRef> spritLock;
    std::vector<km::SpriteRef> spritOpen;
    // The level last shown and its block's milestones, lowest first.
    int32_t level = 0;
    std::array<int32_t, 3> milestones{};

    // Sets the track for `level`; returns its progress (the slider clip's end frame).
    int32_t SetButtonInfo(int32_t level);
    // Plays the clip of `type` (a playing one is stopped first); its length in seconds, 0 for
    // an unknown type or a missing player.
    float PlayAni(TreasureBoxAni type);
    // The picture band of a level: 0 up to 10, 1 to 20, 2 to 40, 3 to 60, 4 above.
    static int32_t Band(int32_t level);
};
