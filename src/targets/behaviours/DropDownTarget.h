#pragma once
// DropDownTarget: the behaviour of a target that falls when it is shot. So far it keeps the base
// answers of AnimationPlayer, and opening its body to drop does nothing yet.

#include "targets/behaviours/AnimationPlayer.h"

class DropDownTarget : public AnimationPlayer {
public:
    // Releases the target's body so that it falls; nothing yet.
    void OpenRigiAndDropDown() {}
};
