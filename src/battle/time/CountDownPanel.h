#pragma once
// CountDownPanel: a small stamina panel that mirrors the stamina controller (PhysicalContrl on
// the object named "Global"): when created it listens to the controller's reports and enables
// it; each report writes the value and the recovery countdown and shows the countdown's
// background when asked. It stops listening when destroyed. Without "Global" or its controller
// it logs one line and shows nothing. Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class PhysicalContrl;

class CountDownPanel : public km::Component {
public:
    km::Handle<PhysicalContrl> mPhyVauleCtrl;
    km::Handle<km::Text> physicalvalVaule;
    km::Handle<km::Text> countDownText;
    km::Handle<km::GameObject> countDownBg;

    void OnVauleChanged(int32_t phyVaule, const std::string& countDown, bool enable);

    void Awake() override;
    void OnDestroy() override;

private:
    km::CallbackToken token_{};
    bool listening_ = false;
};
