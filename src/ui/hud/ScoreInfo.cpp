#include "ui/hud/ScoreInfo.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "shooting/player/PlayerInfo.h"

void ScoreInfo::Init(const corvane::ChallengeDataDefine& challenge, int32_t level, bool crown) {
    levelId = level;
    hasCrown = crown;
    const auto& c = challenge.Condition;
    crownScore = c.size() >= 4 ? c[3] : (c.size() >= 3 ? c[2] : 0);
    score = 0;
    const km::Handle<ScoreInfo> self = GetHandleAs<ScoreInfo>();
    listener_ = km::Subscription(km::Messenger::AddListener<std::shared_ptr<PlayerInfo>, bool>(
        "UPDATE_PLAYER_SCORE", [self](const std::shared_ptr<PlayerInfo>& p, bool belle) {
            if (ScoreInfo* s = self.Get()) s->OnUpdateScore(p, belle);
        }));
}

void ScoreInfo::OnUpdateScore(const std::shared_ptr<PlayerInfo>& player, bool /*isBelleDie*/) {
    if (!player) return;
    score = player->curScore;
    if (km::Text* t = scoreText.Get()) t->SetText(std::to_string(score));
}

KM_COMPONENT(ScoreInfo, "ScoreInfo", km::Field("scoreText", &ScoreInfo::scoreText));
