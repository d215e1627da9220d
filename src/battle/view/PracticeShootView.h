#pragma once
// PracticeShootView: the view of an actual-combat match. Only target practice loads a battle, so
// this view never runs; declared for the shooter's actual-combat branches, which test for it.

#include "battle/view/BaseShootView.h"

class PracticeShootView : public BaseShootView {
public:
    void InitFireAnimLength() {}
    void ShowCurBullets() {}
    void OnModifyShootSpeed(float rate) {}
};
