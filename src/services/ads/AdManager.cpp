#include "services/ads/AdManager.h"

#include <cstdint>
#include <utility>

#include "engine/core/Resettable.h"
#include "frame/async/CorvaneGame.h"

namespace {

struct State {
    AdManager::RewardedProvider provider;
    AdManager::RewardCallback pending;
    uint64_t pendingId = 0;  // 0: none
    uint64_t nextId = 1;
    int requests = 0;
    int cancels = 0;
    bool adEnable = true;
    bool rollerAd = false;
    bool rewardedLoaded = false;
    AdManager::AdState interstitial = AdManager::AdState::Nil;
    std::function<void()> interstitialClose;
    int interstitialShows = 0;
};

State& St() {
    static km::Resettable<State> state("AdManager", km::ResetLayer::Game);
    return *state;
}

}  // namespace

bool AdManager::IsInitialized() {
    return static_cast<bool>(St().provider);
}

void AdManager::LoadAndShowRewardedAd(RewardCallback callback, float) {
    State& s = St();
    ++s.requests;
    const uint64_t id = s.nextId++;
    s.pending = std::move(callback);
    s.pendingId = id;
    if (!s.provider) return;
    // The provider may answer inside this call; a copy keeps it alive if it replaces itself.
    RewardedProvider provider = s.provider;
    provider([id](bool success, const std::string& type, int amount) {
        State& st = St();
        if (st.pendingId != id) return;
        RewardCallback cb = std::move(st.pending);
        st.pending = nullptr;
        st.pendingId = 0;
        if (cb) cb(success, type, amount);
    });
}

void AdManager::CancelRewardedAdLoadAndPlay() {
    State& s = St();
    ++s.cancels;
    s.pending = nullptr;
    s.pendingId = 0;
}

bool AdManager::IsRewardedAdPending() {
    return St().pendingId != 0;
}

int AdManager::RewardedRequests() {
    return St().requests;
}

int AdManager::RewardedCancels() {
    return St().cancels;
}

void AdManager::SetRewardedProvider(RewardedProvider provider) {
    St().provider = std::move(provider);
}

bool& AdManager::AdEnable = St().adEnable;
void AdManager::TryPlayInterstitialAd(std::function<void()> callback, InterstitialAdType) {
    corvane::Game::DelayedCall(std::move(callback), 0.01f);
}

bool& AdManager::IsOpenRollerAD() {
    return St().rollerAd;
}

bool AdManager::HasLoadedRewardedAd() {
    return IsInitialized() && St().rewardedLoaded;
}

void AdManager::SetRewardedAdLoaded(bool loaded) {
    St().rewardedLoaded = loaded;
}

// ---- the interstitial ----

AdManager::AdState AdManager::interstitialAdState() {
    return St().interstitial;
}

void AdManager::ShowInterstitialAd(std::function<void()> onClose) {
    State& s = St();
    if (s.interstitial != AdState::Loaded) {
        if (onClose) onClose();
        return;
    }
    ++s.interstitialShows;
    s.interstitial = AdState::Showing;
    s.interstitialClose = std::move(onClose);
}

void AdManager::SetInterstitialAdState(AdState state) {
    St().interstitial = state;
}

bool AdManager::CloseInterstitialAd() {
    State& s = St();
    if (s.interstitial != AdState::Showing) return false;
    s.interstitial = AdState::Nil;
    std::function<void()> close = std::move(s.interstitialClose);
    s.interstitialClose = nullptr;
    if (close) close();
    return true;
}

int AdManager::InterstitialShows() {
    return St().interstitialShows;
}
