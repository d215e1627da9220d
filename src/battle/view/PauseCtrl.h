#pragma once
// PauseCtrl: the match's pause. So far declared for the battle flow to complete: pausing and
// resuming do nothing yet.

#include "engine/scene/Component.h"

class PauseCtrl : public km::Component {
public:
    // true: the view, the round's targets and their markers pause; false resumes them.
    void PauseOrStart(bool isPause) {}
};
