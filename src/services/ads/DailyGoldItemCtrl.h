#pragma once
// DailyGoldItemCtrl: one cell of the daily free-gold panel (DailyGoldAdController.h), one per ad
// of the day. InitData shows the cell's gold (CSAdManager::GetDailyGold), the done mark for an ad
// already watched today and the highlight for the next one. Missing widgets are skipped.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DailyGoldItemCtrl : public km::Component {
public:
    km::Handle<km::Text> goldNumber;
    km::Handle<km::Text> indexNumber;
    km::Handle<km::GameObject> ok;
    km::Handle<km::GameObject> curItemBg;
    km::Handle<km::GameObject> curIndexBg;
    km::Handle<km::Image> signColor;  // may be absent

    // The current cell: highlight on, the sign (or, without one, the index text) and the gold in
    // the dark colour; the others: the sign yellow (or the index text white) and the gold white.
    // `ok` shows for a cell before the current one, the index text's object for the others.
    void InitData(int index, bool isCur, bool isBefore);
};
