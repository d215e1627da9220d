/*
 * Declares the abstract set of SDK operations that callers use without touching Java: ad formats,
 * privacy options, billing, analytics, feedback and uploads. Ad formats follow a common pattern of
 * an enable call, a readiness or visibility query and a show call, with hiding added for the
 * banner and the medium rectangle. Invoker implements the operations as static Java calls, and
 * game events reach the LogEvent overloads from GMSExt by way of RaveltProxy. Queries return bool;
 * the other operations return nothing, so a caller gets no sign of failure from them.
 */
#pragma once
// INativeInvoker: the operations of the platform SDK, in slot order. Invoker.h gives the Java
// method each one calls; RaveltProxy.h forwards to one.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A value of the typed event log: its text form and its type name are sent.
using EventValue = std::variant<int32_t, int64_t, float, double, bool, std::string>;

// The numbers beside the methods match the slot table in Invoker.h. Adding or moving an operation
// means updating both, along with the override in Invoker.
class INativeInvoker {
public:
    // Virtual so that an implementation can be deleted through a pointer to this interface.
    virtual ~INativeInvoker() = default;
    virtual void InitRavelt() = 0;                // 0
    virtual void SetBannerEnable() = 0;           // 1
    virtual bool IsBannerVisible() = 0;           // 2
    virtual void ShowBanner() = 0;                // 3
    virtual void HideBanner() = 0;                // 4
    virtual void SetMediumRectangleEnable() = 0;  // 5
    virtual bool IsMediumRectangleVisible() = 0;  // 6
    virtual void ShowMediumRectangle() = 0;       // 7
    // Four values of one type in the order top, bottom, left, right; Invoker passes them on in
    // that order, and a swapped pair would compile unnoticed.
    virtual void ShowMediumRectangleWithAnchors(int32_t top, int32_t bottom, int32_t left,
                                                int32_t right) = 0;                             // 8
    virtual void HideMediumRectangle() = 0;                                                     // 9
    virtual void DestoryMediumRectangle() = 0;                                                  // 10
    virtual void SetInterstitialAdEnable() = 0;                                                 // 11
    virtual bool IsInterstitialAdReady() = 0;                                                   // 12
    virtual void ShowInterstitialAd() = 0;                                                      // 13
    virtual void SetRewardedAdEnable() = 0;                                                     // 14
    virtual bool IsRewardedAdReady() = 0;                                                       // 15
    virtual void ShowRewardedAd() = 0;                                                          // 16
    virtual void SetRewardedInterstitialAdEnable() = 0;                                         // 17
    virtual bool IsRewardedInterstitialAdReady() = 0;                                           // 18
    virtual void ShowRewardedInterstitialAd() = 0;                                              // 19
    virtual void SetOpenAdEnable() = 0;                                                         // 20
    virtual bool IsOpenAdReady() = 0;                                                           // 21
    virtual void ShowOpenAd() = 0;                                                              // 22
    virtual void DebugAds() = 0;                                                                // 23
    virtual bool IsPrivacyOptionsRequired() = 0;                                                // 24
    virtual void ShowPrivacyOptionsForm() = 0;                                                  // 25
    virtual void LaunchBilling(const std::string& productId) = 0;                               // 26
    virtual void SetNonRewardedAdsDisabled() = 0;                                               // 27
    virtual void LogABTesting(const std::string& abId) = 0;                                     // 28
    // Mission ids are texts: GMSExt passes the padded level, such as "00007", while LogLevel below
    // takes the bare number.
    virtual void LogMissionBegin(const std::string& missionId) = 0;                             // 29
    virtual void LogMissionCompleted(const std::string& missionId) = 0;                         // 30
    // The cause is free text; GMSExt passes "fail".
    virtual void LogMissionFailed(const std::string& missionId, const std::string& cause) = 0;  // 31
    virtual void LogLevel(int32_t level) = 0;                                                   // 32
    // The next four overloads carry a single parameter and differ in the value's type. A bool
    // argument promotes to the int32_t form, and an int64_t is ambiguous among the numeric forms,
    // so cast it or use the typed list.
    virtual void LogEvent(const std::string& eventName, const std::string& paramName,
                          const std::string& paramValue) = 0;  // 33
    virtual void LogEvent(const std::string& eventName, const std::string& paramName,
                          int32_t paramValue) = 0;  // 34
    virtual void LogEvent(const std::string& eventName, const std::string& paramName,
                          float paramValue) = 0;  // 35
    virtual void LogEvent(const std::string& eventName, const std::string& paramName,
                          double paramValue) = 0;  // 36
    // The dictionaries are sent in their enumeration order.
    virtual void LogEvent(const std::string& eventName,
                          const std::vector<std::pair<std::string, std::string>>& parameters) = 0;  // 37
    // Unlike the all-text list above, this one keeps each value's type. An empty braced list fits
    // both forms and does not compile, so pass a named vector.
    virtual void LogEvent(const std::string& eventName,
                          const std::vector<std::pair<std::string, EventValue>>& parameters) = 0;  // 38
    virtual void LogFeedback(const std::string& txt) = 0;                                          // 39
    // The content is given in memory here, with fileName as its label; the one-argument form below
    // names an existing path instead.
    virtual void UploadFile(const std::string& fileName, const std::vector<uint8_t>& bytes) = 0;   // 40
    virtual void UploadFile(const std::string& filePath) = 0;                                      // 41
    virtual void TestAndroidCallOrvex() = 0;                                                       // 42
};
