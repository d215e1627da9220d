#pragma once
// OpenGoldBoxCtrl: the gold box of a settlement. OnReceivedGolds is run when the box's gold has
// been taken (ReceivedGolds).

#include <functional>

#include "engine/scene/Component.h"

class OpenGoldBoxCtrl : public km::Component {
public:
    std::function<void()> OnReceivedGolds;

    // The gold was taken: runs OnReceivedGolds when set.
    void ReceivedGolds();
};
