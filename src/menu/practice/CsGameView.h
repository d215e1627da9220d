#pragma once
// CsGameView: the practice hub's view, as far as the practice end screen (WinOrLoseOfPractice)
// reaches it: its level entry does nothing in this build. Main thread only.

#include "engine/scene/Component.h"

class CsGameView : public km::Component {
public:
    void OnLevelEnter() {}
};
