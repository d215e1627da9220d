#pragma once
// ScoreInfo: the HUD's score and medal bar. So far its set-up: the level, the thresholds with the
// crown score (the Gold score when the row has fewer than four), and the score it last heard
// through "UPDATE_PLAYER_SCORE". Main thread only.

#include <cstdint>
#include <memory>

#include "data/TableDefines.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class PlayerInfo;

class ScoreInfo : public km::Component {
public:
    km::Handle<km::Text> scoreText;

    int32_t levelId = 0;
    bool hasCrown = false;
    int32_t crownScore = 0;
    int32_t score = 0;

    void Init(const corvane::ChallengeDataDefine& challenge, int32_t level, bool crown);
    void OnUpdateScore(const std::shared_ptr<PlayerInfo>& player, bool isBelleDie);
    void OnDestroy() override { listener_.Cancel(); }

private:
    km::Subscription listener_;
};
