#pragma once
// ShowABTestCtrl: shows the player's A/B group in the top-left corner once three or more
// fingers touched the screen (and from then on). Each GUI pass: with 3 or more touches
// mShowGui becomes true; while it is, the group id is the preference integer under
// ContrastTest::CONTRAST_TEST_KEY() (-1 when absent); for an id above 0 the label font size
// becomes 30 and the label "version:<id>" is drawn at (0, 0), 200 x 100.

#include "engine/scene/Component.h"

class ShowABTestCtrl : public km::Component {
public:
    bool mShowGui = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnGUI();

private:
    int drawer_ = 0;
};
