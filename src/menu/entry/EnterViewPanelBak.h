#pragma once
// EnterViewPanelBak: an older form of the level entry panel, with the same fields. Nothing opens
// it. Its rules differ from EnterViewPanel's as that header lists: award level 500, no unlock
// hint, the row's score thresholds in targetInfo in place of a prepared roll and the red stripe,
// and a Play that loads, opens the battle screen and leaves the panel open.

#include "menu/entry/EnterViewPanel.h"

class EnterViewPanelBak : public EnterViewPanel {
public:
    EnterViewPanelBak();
};
