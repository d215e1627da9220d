#pragma once
// AdProvider: what the ad facade (AdManager.h) asks of an ad network. The operations come in
// this order; the provider of this build is RaveltAdsProvider (the platform SDK over the
// bridge). Main thread only.
//
// InvokeEvent(name, args) runs one of the provider's event handlers by its name, the texts
// converted to the handler's parameters (integers parsed, texts as they are): a way to drive a
// provider by hand. Only the names of the provider's event table are accepted; another name, a
// wrong number of arguments or an argument that does not parse writes one log line and runs
// nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/AdState.h"

class AdProvider {
public:
    // (success, reward type, amount).
    using RewardCallback = std::function<void(bool success, const std::string& rewardType, int amount)>;
    // Runs when the requested ad starts to show (before its result).
    using ShowCallback = std::function<void()>;

    virtual ~AdProvider() = default;

    virtual bool IsSdkInitialized() = 0;
    virtual AdState GetBannerState() = 0;
    virtual void CreateBanner() = 0;
    virtual void DestoryBanner() = 0;
    virtual void SetBannerVisible(bool visible) = 0;
    virtual AdState GetInterstitialAdState() = 0;
    virtual void LoadInterstitialAd() = 0;
    virtual void ShowInterstitialAd(std::function<void()> onClose) = 0;
    virtual bool HasLoadedRewardedAd() = 0;
    virtual void LoadRewardedAd() = 0;
    virtual void LoadAndShowRewardedAd(RewardCallback rewardCallback, float timeout, ShowCallback onShow) = 0;
    virtual void CancelRewardedAdLoadAndPlay() = 0;
    virtual bool IsInBlackList() const { return inBlackList_; }
    virtual void SetIsInBlackList(bool listed) { inBlackList_ = listed; }
    virtual void ShowMediumRectangle(int align, int leftMarginInDp, int rightMarginInDp, int topMarginInDp,
                                     int bottomMarginInDp) = 0;
    virtual void HideMediumRectangle() = 0;

    // True when a handler ran.
    bool InvokeEvent(std::string_view funcName, const std::vector<std::string>& strArgs);

protected:
    // One event handler by name: its parameters' kinds and the call on converted arguments.
    enum class Param { Int, Text };
    struct Arg {
        int number = 0;
        std::string text;
    };
    struct EventHandler {
        std::string_view name;
        std::vector<Param> params;
        std::function<void(const std::vector<Arg>&)> run;
    };
    // The handlers InvokeEvent may run (none by default).
    virtual std::vector<EventHandler> EventHandlers() { return {}; }

private:
    bool inBlackList_ = false;
};
