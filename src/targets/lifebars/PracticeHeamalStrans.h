#pragma once
// PracticeHeamalStrans: the slider life bar over an enemy ("UnPack/HpSlider"). Once set up for a
// target it follows the target's path-walker anchor every frame (logging "can not found the pos
// of lifeBar" every frame while there is none). A damage report shows the bar the first time; the
// current-life slider jumps to the new fraction and the trailing slider follows over 0.5 s. At
// death both sliders go to 0 and the bar hides.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace km {
class Slider;
}
class TargetObject;

class PracticeHeamalStrans : public km::Component {
public:
    km::Handle<km::Slider> enemyHp;
    km::Handle<km::Slider> enemyHpBg;
    TargetObject* targetObj = nullptr;
    int32_t monsterLife = 0;
    bool isInit = false;
    km::Handle<km::GameObject> mObj;
    bool isAttacked = false;

    void Init(TargetObject* target);
    void Update() override;
    void UpdateLifebarPos(TargetObject* target);
    void OnMonsterAttacked(int32_t life);
    void OnMonsterDie();
};
