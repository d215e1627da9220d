#pragma once
// StrengthGainPanel: the stamina gain screen ("UnPack/PhysicalVauleCountDownNew"): the countdown
// to the next point, the value, a close button and a rewarded-ad refill.
//
// When created it takes the PhysicalContrl of the object "Global" and listens to its reports;
// each report shows the text and the value and, since the value is above 0 (always, 999),
// destroys the panel, so an open panel closes on the controller's next frame. Without a
// controller (opened before the menu scene was ever entered) the panel closes itself at once.
// Play is the rewarded-ad refill (RewardedAdButton, 5 s): success stores 999 as the stamina,
// sets the timestamp to now and closes the panel. Close cancels the ad request and destroys the
// panel.

#include <cstdint>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/RewardedAdButton.h"

class PhysicalContrl;

class StrengthGainPanel : public km::Component {
public:
    km::Handle<km::Button> btnClose;
    km::Handle<km::Button> btnPlay;
    km::Handle<km::Text> countDownText;
    km::Handle<km::Text> physicalVaule;
    km::Handle<PhysicalContrl> mPhyValueCtrl;
    km::Handle<km::GameObject> btnFlagPlay;
    km::Handle<km::GameObject> btnFlagLoading;

    void Awake() override;
    void OnDestroy() override;

    void OnCountDown(int32_t phyVaule, const std::string& countDown, bool isShow);
    void OnClickPLay();
    void OnClickClose();

private:
    RewardedAdButton refill_;
    km::CallbackToken changeToken_;
    bool listening_ = false;
};
