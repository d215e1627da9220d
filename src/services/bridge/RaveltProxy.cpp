/*
 * Passes each static call on to one shared INativeInvoker held in BridgeState. St() owns that
 * state and I() makes the Invoker when an operation first needs it, so a forwarder needs no set-up
 * of its own. Init has an order to keep: flag, dispatcher, SDK, then sleep timeout. The forwarders
 * do not look at the flag, so calling Init before them is the caller's part.
 */
#include "services/bridge/RaveltProxy.h"

#include <memory>

#include "engine/core/Resettable.h"
#include "engine/platform/Device.h"
#include "services/bridge/Daemon.h"
#include "services/bridge/Invoker.h"

namespace {
// Holds the invoker through its interface; the concrete Invoker is named in I() alone.
struct BridgeState {
    std::unique_ptr<INativeInvoker> invoker;
    bool initialized = false;
};
// A function-local static is built on the first call, so nothing here depends on the order of
// static construction across source files.
BridgeState& St() {
    static km::Resettable<BridgeState> state("RaveltProxy", km::ResetLayer::Game);
    return *state;
}
// A null invoker means none has been made yet; should the state be back at its defaults, the next
// call makes a new one.
INativeInvoker& I() {
    BridgeState& s = St();
    if (!s.invoker) s.invoker = std::make_unique<Invoker>();
    return *s.invoker;
}
}  // namespace

void RaveltProxy::Init() {
    if (St().initialized) return;
    // Set before the steps below, so a call to Init from inside one of them returns at once.
    // IsInitialized therefore says that Init was entered, not that the SDK has finished starting.
    St().initialized = true;
    Daemon::Init();
    I().InitRavelt();
    km::Device::Settings().sleepTimeout = km::SleepTimeout::NeverSleep;
}

bool RaveltProxy::IsInitialized() {
    return St().initialized;
}

void RaveltProxy::SetBannerEnable() {
    I().SetBannerEnable();
}
bool RaveltProxy::IsBannerVisible() {
    return I().IsBannerVisible();
}
void RaveltProxy::ShowBanner() {
    I().ShowBanner();
}
void RaveltProxy::HideBanner() {
    I().HideBanner();
}
void RaveltProxy::SetMediumRectangleEnable() {
    I().SetMediumRectangleEnable();
}
bool RaveltProxy::IsMediumRectangleVisible() {
    return I().IsMediumRectangleVisible();
}
void RaveltProxy::ShowMediumRectangle() {
    I().ShowMediumRectangle();
}
// Four int32_t in a row: the compiler cannot catch a swap, so keep the order top, bottom, left,
// right.
void RaveltProxy::ShowMediumRectangleWithAnchors(int32_t top, int32_t bottom, int32_t left, int32_t right) {
    I().ShowMediumRectangleWithAnchors(top, bottom, left, right);
}
void RaveltProxy::HideMediumRectangle() {
    I().HideMediumRectangle();
}
void RaveltProxy::DestoryMediumRectangle() {
    I().DestoryMediumRectangle();
}
void RaveltProxy::SetInterstitialAdEnable() {
    I().SetInterstitialAdEnable();
}
bool RaveltProxy::IsInterstitialAdReady() {
    return I().IsInterstitialAdReady();
}
void RaveltProxy::ShowInterstitialAd() {
    I().ShowInterstitialAd();
}
void RaveltProxy::SetRewardedAdEnable() {
    I().SetRewardedAdEnable();
}
bool RaveltProxy::IsRewardedAdReady() {
    return I().IsRewardedAdReady();
}
void RaveltProxy::ShowRewardedAd() {
    I().ShowRewardedAd();
}
void RaveltProxy::SetRewardedInterstitialAdEnable() {
    I().SetRewardedInterstitialAdEnable();
}
bool RaveltProxy::IsRewardedInterstitialAdReady() {
    return I().IsRewardedInterstitialAdReady();
}
void RaveltProxy::ShowRewardedInterstitialAd() {
    I().ShowRewardedInterstitialAd();
}
void RaveltProxy::SetOpenAdEnable() {
    I().SetOpenAdEnable();
}
bool RaveltProxy::IsOpenAdReady() {
    return I().IsOpenAdReady();
}
void RaveltProxy::ShowOpenAd() {
    I().ShowOpenAd();
}
void RaveltProxy::DebugAds() {
    I().DebugAds();
}
bool RaveltProxy::IsPrivacyOptionsRequired() {
    return I().IsPrivacyOptionsRequired();
}
void RaveltProxy::ShowPrivacyOptionsForm() {
    I().ShowPrivacyOptionsForm();
}
void RaveltProxy::LaunchBilling(const std::string& productId) {
    I().LaunchBilling(productId);
}
void RaveltProxy::LogABTesting(const std::string& abId) {
    I().LogABTesting(abId);
}
void RaveltProxy::LogMissionBegin(const std::string& missionId) {
    I().LogMissionBegin(missionId);
}
void RaveltProxy::LogMissionCompleted(const std::string& missionId) {
    I().LogMissionCompleted(missionId);
}
void RaveltProxy::LogMissionFailed(const std::string& missionId, const std::string& cause) {
    I().LogMissionFailed(missionId, cause);
}
void RaveltProxy::LogLevel(int32_t level) {
    I().LogLevel(level);
}
void RaveltProxy::LogEvent(const std::string& eventName, const std::string& paramName,
                           const std::string& paramValue) {
    I().LogEvent(eventName, paramName, paramValue);
}
// The type of paramValue picks the overload: 3 goes here, 3.0f to float, 3.0 to double, and a bool
// is promoted to int32_t. An int64_t is ambiguous and needs a cast.
void RaveltProxy::LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue) {
    I().LogEvent(eventName, paramName, paramValue);
}
void RaveltProxy::LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
    I().LogEvent(eventName, paramName, paramValue);
}
void RaveltProxy::LogEvent(const std::string& eventName, const std::string& paramName, double paramValue) {
    I().LogEvent(eventName, paramName, paramValue);
}
// An empty brace list fits this overload and the EventValue one equally, so a caller with no
// parameters must name the vector type.
void RaveltProxy::LogEvent(const std::string& eventName,
                           const std::vector<std::pair<std::string, std::string>>& parameters) {
    I().LogEvent(eventName, parameters);
}
void RaveltProxy::LogEvent(const std::string& eventName,
                           const std::vector<std::pair<std::string, EventValue>>& parameters) {
    I().LogEvent(eventName, parameters);
}
void RaveltProxy::LogFeedback(const std::string& txt) {
    I().LogFeedback(txt);
}
void RaveltProxy::UploadFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    I().UploadFile(fileName, bytes);
}
// The argument count tells the two uploads apart: a path alone here, a name with bytes in memory
// above.
void RaveltProxy::UploadFile(const std::string& filePath) {
    I().UploadFile(filePath);
}
void RaveltProxy::TestAndroidCallOrvex() {
    I().TestAndroidCallOrvex();
}
