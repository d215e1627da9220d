#pragma once
// Invoker: the platform SDK reached over the Java call bridge (engine/jbridge). Each operation
// is a static call on the Java class "com.ravelt.InvokerKt":
//
//   slot  Java method                        arguments
//   0     initRavelt                         activity, player view, the callback proxy (objects)
//   1-25  setBannerEnable ... showPrivacyOptionsForm, as named by the operation (lower-case
//         first letter); the readiness and visibility queries read a boolean result;
//         debugAds passes the current activity; showMediumRectangleWithAnchors four ints
//   26    launchBilling                      product id
//   27    nothing is called
//   28-32 logABTesting, logMissionBegin, logMissionCompleted, logMissionFailed (two texts),
//         logLevel (int)
//   33-36 logEvent                           name, parameter name, a String / int / float / double
//   37    logEvent                           name, a java.util.HashMap of the texts
//   38    logEventWithTypes                  name, map of value texts, map of type names
//   39    logFeedback                        text
//   40    uploadFile                         file name, standard Base64 of the bytes
//   41    uploadFile                         file path
//   42    testAndroidCallOrvex               none
//
// The maps are made with "java.util.HashMap"'s no-argument constructor and filled one raw
// "put" each, in the dictionary's order, every Java string released after its put. A class or
// method missing on the Java side is an installation error: the bridge writes one line naming
// both and the call gives its default (false).

#include <string>

#include "engine/jbridge/JValue.h"
#include "services/bridge/INativeInvoker.h"

class Invoker final : public INativeInvoker {
public:
    static constexpr const char* kClass = "com.ravelt.InvokerKt";
    static constexpr const char* kReflection = "com.ravelt.toolkit.Reflection";
    static constexpr const char* kProxyInterface = "com.ravelt.IAppProxy";
    // The engine's Java player class and its static field holding the current activity.
    static constexpr const char* kPlayerClass = "com.kestrelmark.engine.PlayerActivity";
    static constexpr const char* kActivityField = "currentActivity";

    Invoker();

    // The current Android activity (null when the player class has none).
    static km::jni::Ref getMainActivity();
    // android.os.Build.DEVICE.
    static std::string GetDevice();
    // The name of the activity's field holding the engine's player view (a setting, default
    // "playerView"), passed to the reflection utility at start.
    static std::string& PlayerViewField();

    void InitRavelt() override;
    void SetBannerEnable() override;
    bool IsBannerVisible() override;
    void ShowBanner() override;
    void HideBanner() override;
    void SetMediumRectangleEnable() override;
    bool IsMediumRectangleVisible() override;
    void ShowMediumRectangle() override;
    void ShowMediumRectangleWithAnchors(int32_t top, int32_t bottom, int32_t left, int32_t right) override;
    void HideMediumRectangle() override;
    void DestoryMediumRectangle() override;
    void SetInterstitialAdEnable() override;
    bool IsInterstitialAdReady() override;
    void ShowInterstitialAd() override;
    void SetRewardedAdEnable() override;
    bool IsRewardedAdReady() override;
    void ShowRewardedAd() override;
    void SetRewardedInterstitialAdEnable() override;
    bool IsRewardedInterstitialAdReady() override;
    void ShowRewardedInterstitialAd() override;
    void SetOpenAdEnable() override;
    bool IsOpenAdReady() override;
    void ShowOpenAd() override;
    void DebugAds() override;
    bool IsPrivacyOptionsRequired() override;
    void ShowPrivacyOptionsForm() override;
    void LaunchBilling(const std::string& productId) override;
    void SetNonRewardedAdsDisabled() override {}
    void LogABTesting(const std::string& abId) override;
    void LogMissionBegin(const std::string& missionId) override;
    void LogMissionCompleted(const std::string& missionId) override;
    void LogMissionFailed(const std::string& missionId, const std::string& cause) override;
    void LogLevel(int32_t level) override;
    void LogEvent(const std::string& eventName, const std::string& paramName,
                  const std::string& paramValue) override;
    void LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue) override;
    void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) override;
    void LogEvent(const std::string& eventName, const std::string& paramName, double paramValue) override;
    void LogEvent(const std::string& eventName,
                  const std::vector<std::pair<std::string, std::string>>& parameters) override;
    void LogEvent(const std::string& eventName,
                  const std::vector<std::pair<std::string, EventValue>>& parameters) override;
    void LogFeedback(const std::string& txt) override;
    void UploadFile(const std::string& fileName, const std::vector<uint8_t>& bytes) override;
    void UploadFile(const std::string& filePath) override;
    void TestAndroidCallOrvex() override;

    // A java.util.HashMap holding the entries in order (one raw put each, strings released).
    static km::jni::Ref ToJavaMap(const std::vector<std::pair<std::string, std::string>>& entries);

private:
    km::jni::Value Call(const char* method, std::initializer_list<km::jni::Value> args = {});
    void Void(const char* method) { Call(method); }
    bool Bool(const char* method);

    std::string invoker_;  // the Java class's name: its handle on this bridge
};
