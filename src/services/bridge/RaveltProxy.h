#pragma once
// RaveltProxy: the game's side of the platform bridge, a static facade whose operations forward
// to the process's INativeInvoker (an Invoker over the Java call bridge, made on first use).
// Every operation of INativeInvoker.h is offered with the same name, arguments and result, but
// InitRavelt, offered as Init, and SetNonRewardedAdsDisabled, not offered. Main thread only.
//
// Init (once per process; a second call does nothing): makes the main-thread dispatcher
// (Daemon::Init) first, since callbacks may arrive as soon as the SDK starts, then starts the
// SDK ("initRavelt" with the activity, its player view and the callback proxy), then keeps the
// screen awake.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/bridge/INativeInvoker.h"

class RaveltProxy {
public:
    static void Init();
    static bool IsInitialized();

    static void SetBannerEnable();
    static bool IsBannerVisible();
    static void ShowBanner();
    static void HideBanner();
    static void SetMediumRectangleEnable();
    static bool IsMediumRectangleVisible();
    static void ShowMediumRectangle();
    static void ShowMediumRectangleWithAnchors(int32_t top, int32_t bottom, int32_t left, int32_t right);
    static void HideMediumRectangle();
    static void DestoryMediumRectangle();
    static void SetInterstitialAdEnable();
    static bool IsInterstitialAdReady();
    static void ShowInterstitialAd();
    static void SetRewardedAdEnable();
    static bool IsRewardedAdReady();
    static void ShowRewardedAd();
    static void SetRewardedInterstitialAdEnable();
    static bool IsRewardedInterstitialAdReady();
    static void ShowRewardedInterstitialAd();
    static void SetOpenAdEnable();
    static bool IsOpenAdReady();
    static void ShowOpenAd();
    static void DebugAds();
    static bool IsPrivacyOptionsRequired();
    static void ShowPrivacyOptionsForm();
    static void LaunchBilling(const std::string& productId);
    static void LogABTesting(const std::string& abId);
    static void LogMissionBegin(const std::string& missionId);
    static void LogMissionCompleted(const std::string& missionId);
    static void LogMissionFailed(const std::string& missionId, const std::string& cause);
    static void LogLevel(int32_t level);
    static void LogEvent(const std::string& eventName, const std::string& paramName,
                         const std::string& paramValue);
    static void LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue);
    static void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue);
    static void LogEvent(const std::string& eventName, const std::string& paramName, double paramValue);
    static void LogEvent(const std::string& eventName,
                         const std::vector<std::pair<std::string, std::string>>& parameters);
    static void LogEvent(const std::string& eventName,
                         const std::vector<std::pair<std::string, EventValue>>& parameters);
    static void LogFeedback(const std::string& txt);
    static void UploadFile(const std::string& fileName, const std::vector<uint8_t>& bytes);
    static void UploadFile(const std::string& filePath);
    static void TestAndroidCallOrvex();
};
