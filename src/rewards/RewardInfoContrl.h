#pragma once
// RewardInfoContrl: the in-battle help rewards. So far the calls of the shooting view, doing
// nothing: the level's lottery weapon or buff is applied by the lottery's own screens.

#include "engine/scene/Component.h"

class RewardInfoContrl : public km::Component {
public:
    void OnSettle() {}
    void ShowRewardBulletInfo() {}
    void OnObtainsTheReward() {}
};
