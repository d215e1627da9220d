#pragma once
// RewardedAdButton: the one flow of every "watch an ad for ..." button. A screen keeps one as a
// member, sets its widgets and its row (what differs from screen to screen) before the first
// Press, and calls Press from its button.
//
//   Press():  nothing while an attempt runs (the spinner shows, or, without a spinner, an
//             attempt is pending), and nothing at all for a needsInit screen while the ad facade
//             is not initialised. Else: the button and its neighbours are made not
//             interactable, the Play face hides, the spinner shows and turns by -36000 degrees
//             about its view axis over 100 s; with `timeout` above 0 a time-out of that many
//             game seconds starts; when the ad facade is initialised the rewarded ad is asked
//             for with `adTimeout` (through the built provider itself when `direct`). True
//             when an attempt started.
//   time-out: cancels the ad request; then, if the owner still lives: spinner off, Play face
//             on, the buttons usable again and the no-ad tip.
//   shown:    once the provider shows the ad of this attempt the time-out is stopped: the ad's
//             own result ends the attempt, however long it is watched.
//   result:   stops the time-out; if the owner still lives: spinner off, Play face on, the
//             buttons usable again (on success only unless keepLockedOnSuccess), then success
//             runs onGranted and failure shows the no-ad tip.
//   analytics: GMSExt::LogRewardedAd(tag, type) after every result, only after a success, once
//             at the press (when the request is made, initialised or not) or never (`report`).
//
// Cancel ends the running attempt without a tip or a report (for an owner that closes).
// Each attempt ends once: whichever of time-out and result comes second finds it over and does
// nothing. The time-out and the result hold handles (the owner component, the widgets), never
// the owner itself: after the owner was destroyed they change nothing (the time-out still
// cancels the ad request). Main thread only.
//
// The no-ad tip ("PLEASE TRY AGAIN LATER"), by `tip`: SharedTips plays the UI state's shared
// toast (UIManager::uiTips, TipType NoAds) when one is set; TipsOfNoAd broadcasts "TIPS_OF_NOAD"
// (the UI manager's toast); Own runs the screen's `ownTip` (ShowPurchaseTip below is the usual
// one); Alert opens an AlertTips with the text; None shows nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "services/bridge/GMSExt.h"

class RewardedAdButton {
public:
    enum class Report { EveryResult, Success, Request, None };
    enum class Tip { SharedTips, TipsOfNoAd, Own, Alert, None };

    static constexpr float kNoTimer = 0.0f;
    static constexpr const char* kNoAdText = "PLEASE TRY AGAIN LATER";

    // ---- widgets
    km::Handle<km::Component> owner;
    km::Handle<km::Button> button;
    // Other buttons of the screen locked while an attempt runs.
    std::vector<km::Handle<km::Button>> neighbours;
    km::Handle<km::GameObject> playFace;
    km::Handle<km::GameObject> spinner;
    // The object that turns while an attempt runs (a child of the spinner); the spinner itself
    // when unset.
    km::Handle<km::GameObject> turning;

    // ---- the screen's row
    bool needsInit = false;
    float timeout = 5.0f;     // the time-out T in game seconds; kNoTimer: none
    float adTimeout = -1.0f;  // the argument A of the request; below 0: T
    std::string tag;          // the analytics tag
    RewardedAdType type = RewardedAdType::HP;
    Report report = Report::EveryResult;
    Tip tip = Tip::TipsOfNoAd;
    std::function<void()> ownTip;  // Tip::Own; runs only while the owner lives
    bool direct = false;           // ask the built provider, not the facade
    bool keepLockedOnSuccess = false;
    // Runs after a successful ad while the owner lives.
    std::function<void()> onGranted;

    RewardedAdButton();
    bool Press();
    // An attempt runs.
    bool Loading() const;
    // Ends the current attempt at once, as its owner goes: its time-out is stopped and a later
    // answer is dropped; the spinner stops turning. True when an attempt was still running (the
    // owner may then cancel the ad request).
    bool Cancel();
    // Stops the running attempt's time-out (a screen that closes); its result still ends it.
    void CancelTimeout();

    // Opens "UnPack/TipPurchase" into `copy` on first use (again when it is gone) and shows its
    // no-ad text (PurchaseTip::TipsOfNoAd).
    static void ShowPurchaseTip(km::Handle<km::GameObject>& copy);

private:
    struct Flow;
    std::shared_ptr<Flow> flow_;
};
