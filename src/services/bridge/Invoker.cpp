/*
 * Implements the SDK operations by naming a Java static method and packing the arguments into
 * bridge values. Most methods go through Call(), or through Void() and Bool(), which wrap it, and
 * the method names are plain strings resolved at run time. InitRavelt does more: it gathers the
 * activity, the player view and a callback proxy before its call. Event lists are first copied
 * into Java hash maps, and typed lists are split into one map of values and one of type names.
 */
#include "services/bridge/Invoker.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/Resettable.h"
#include "engine/jbridge/JClasses.h"
#include "engine/jbridge/JHashMap.h"
#include "engine/jbridge/JObject.h"
#include "engine/jbridge/JString.h"
#include "frame/archive/TextCodec.h"
#include "services/bridge/AppProxy.h"

using km::jni::Classes;
using km::jni::Ref;
using km::jni::Value;

namespace {

// The type's name as the runtime names it, without its namespace.
struct TypeName {
    // TypeName and TextForm are visitors over EventValue, so a new alternative there needs an
    // overload in both. The strings are sent as data, and changing one changes what the receiver
    // reads.
    std::string operator()(int32_t) const { return "Int32"; }
    std::string operator()(int64_t) const { return "Int64"; }
    std::string operator()(float) const { return "Single"; }
    std::string operator()(double) const { return "Double"; }
    std::string operator()(bool) const { return "Boolean"; }
    std::string operator()(const std::string&) const { return "String"; }
};

// The value's text form, as the runtime writes it.
struct TextForm {
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    // fmt writes the shortest text that reads back as the same number: 0.1f gives "0.1", where
    // std::to_string would give "0.100000".
    std::string operator()(float v) const { return fmt::format("{}", v); }
    std::string operator()(double v) const { return fmt::format("{}", v); }
    // Capitalised like the booleans GMSExt writes, so both routes send the same text.
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const std::string& v) const { return v; }
};

}  // namespace

// Stores the class name and makes no Java call, so an Invoker can be constructed before the SDK is
// started.
Invoker::Invoker() : invoker_(kClass) {}

// Returned by reference so that it can be changed; a new name has to be set before InitRavelt,
// which reads it when looking up the view.
std::string& Invoker::PlayerViewField() {
    static km::Resettable<std::string> field("Invoker.PlayerViewField", km::ResetLayer::Game,
                                             [] { return std::string("playerView"); });
    return *field;
}

Ref Invoker::getMainActivity() {
    return km::jni::AsObject(Classes::GetStatic(kPlayerClass, kActivityField));
}

std::string Invoker::GetDevice() {
    return km::jni::AsText(Classes::GetStatic("android.os.Build", "DEVICE"));
}

// The span points into the initializer list's temporary array, which lives until the caller's full
// expression ends. That covers this call, but the span must not be kept beyond it.
Value Invoker::Call(const char* method, std::initializer_list<Value> args) {
    return Classes::CallStatic(invoker_, method, std::span<const Value>(args.begin(), args.size()));
}

// For Java methods without arguments that return a boolean; the result is unwrapped from the
// bridge value.
bool Invoker::Bool(const char* method) {
    return km::jni::AsBool(Call(method));
}

void Invoker::InitRavelt() {
    Ref activity = getMainActivity();
    const Value reflect[] = {activity, PlayerViewField()};
    // The view is read out of the activity by field name through the Java reflection helper, so
    // the activity must be fetched first and the name must match the Java field.
    Value view = Classes::CallStatic(kReflection, "getFieldValue", reflect);
    Ref proxy = AppProxy::Make();
    // The argument order is part of the Java signature: activity, view, callback proxy. The view
    // arrives as a generic Value and is unwrapped to an object first.
    Call("initRavelt", {activity, km::jni::AsObject(view), proxy});
}

void Invoker::SetBannerEnable() {
    Void("setBannerEnable");
}
bool Invoker::IsBannerVisible() {
    return Bool("isBannerVisible");
}
void Invoker::ShowBanner() {
    Void("showBanner");
}
void Invoker::HideBanner() {
    Void("hideBanner");
}
void Invoker::SetMediumRectangleEnable() {
    Void("setMediumRectangleEnable");
}
bool Invoker::IsMediumRectangleVisible() {
    return Bool("isMediumRectangleVisible");
}
void Invoker::ShowMediumRectangle() {
    Void("showMediumRectangle");
}
void Invoker::ShowMediumRectangleWithAnchors(int32_t top, int32_t bottom, int32_t left, int32_t right) {
    Call("showMediumRectangleWithAnchors", {top, bottom, left, right});
}
void Invoker::HideMediumRectangle() {
    Void("hideMediumRectangle");
}
void Invoker::DestoryMediumRectangle() {
    // The string must match the Java method's spelling, "destory" included, because the lookup is
    // by name.
    Void("destoryMediumRectangle");
}
void Invoker::SetInterstitialAdEnable() {
    Void("setInterstitialAdEnable");
}
bool Invoker::IsInterstitialAdReady() {
    return Bool("isInterstitialAdReady");
}
void Invoker::ShowInterstitialAd() {
    Void("showInterstitialAd");
}
void Invoker::SetRewardedAdEnable() {
    Void("setRewardedAdEnable");
}
bool Invoker::IsRewardedAdReady() {
    return Bool("isRewardedAdReady");
}
void Invoker::ShowRewardedAd() {
    Void("showRewardedAd");
}
void Invoker::SetRewardedInterstitialAdEnable() {
    Void("setRewardedInterstitialAdEnable");
}
bool Invoker::IsRewardedInterstitialAdReady() {
    return Bool("isRewardedInterstitialAdReady");
}
void Invoker::ShowRewardedInterstitialAd() {
    Void("showRewardedInterstitialAd");
}
void Invoker::SetOpenAdEnable() {
    Void("setOpenAdEnable");
}
bool Invoker::IsOpenAdReady() {
    return Bool("isOpenAdReady");
}
void Invoker::ShowOpenAd() {
    Void("showOpenAd");
}
void Invoker::DebugAds() {
    // The activity is looked up at the time of the call rather than cached, since Android can
    // replace it.
    Call("debugAds", {getMainActivity()});
}
bool Invoker::IsPrivacyOptionsRequired() {
    return Bool("isPrivacyOptionsRequired");
}
void Invoker::ShowPrivacyOptionsForm() {
    Void("showPrivacyOptionsForm");
}
void Invoker::LaunchBilling(const std::string& productId) {
    Call("launchBilling", {productId});
}
void Invoker::LogABTesting(const std::string& abId) {
    Call("logABTesting", {abId});
}
void Invoker::LogMissionBegin(const std::string& missionId) {
    Call("logMissionBegin", {missionId});
}
void Invoker::LogMissionCompleted(const std::string& missionId) {
    Call("logMissionCompleted", {missionId});
}
void Invoker::LogMissionFailed(const std::string& missionId, const std::string& cause) {
    Call("logMissionFailed", {missionId, cause});
}
void Invoker::LogLevel(int32_t level) {
    Call("logLevel", {level});
}

void Invoker::LogEvent(const std::string& eventName, const std::string& paramName,
                       const std::string& paramValue) {
    // The four single-parameter overloads call one Java name and differ in the third argument's
    // type, so paramValue is handed over in its own type and not turned into text.
    Call("logEvent", {eventName, paramName, paramValue});
}
void Invoker::LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue) {
    Call("logEvent", {eventName, paramName, paramValue});
}
void Invoker::LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
    Call("logEvent", {eventName, paramName, paramValue});
}
void Invoker::LogEvent(const std::string& eventName, const std::string& paramName, double paramValue) {
    Call("logEvent", {eventName, paramName, paramValue});
}

Ref Invoker::ToJavaMap(const std::vector<std::pair<std::string, std::string>>& entries) {
    Ref map = Classes::NewObject("java.util.HashMap");
    // Without a map there is nothing to fill; the null goes back to the caller, and LogEvent
    // passes it on as the argument. An empty list is different: it yields an empty map.
    if (!map) return nullptr;
    // Looked up once before the loop, as the method id is the same for each entry.
    const km::jni::MethodId put = map->GetMethodId("put", km::jni::kHashMapPutSignature);
    for (const auto& [key, value] : entries) {
        Ref k = km::jni::NewString(key);
        Ref v = km::jni::NewString(value);
        const Value kv[] = {k, v};
        // put replaces the value of a key already present, so with duplicate keys the last entry
        // wins. A HashMap also doesn't preserve insertion order for the Java side.
        map->CallMethod(put, kv);
        // The map now holds its own references. JNI local references otherwise pile up until
        // control returns to Java, so a long list could fill the local reference table.
        km::jni::DeleteLocalRef(k);
        km::jni::DeleteLocalRef(v);
    }
    return map;
}

void Invoker::LogEvent(const std::string& eventName,
                       const std::vector<std::pair<std::string, std::string>>& parameters) {
    Call("logEvent", {eventName, ToJavaMap(parameters)});
}

void Invoker::LogEvent(const std::string& eventName,
                       const std::vector<std::pair<std::string, EventValue>>& parameters) {
    // Two parallel lists with the same keys: an int32_t 5 under "n" becomes "n" = "5" in values
    // and "n" = "Int32" in types, which lets the receiver restore the type from the text.
    std::vector<std::pair<std::string, std::string>> values, types;
    for (const auto& [key, value] : parameters) {
        values.emplace_back(key, std::visit(TextForm{}, value));
        types.emplace_back(key, std::visit(TypeName{}, value));
    }
    Call("logEventWithTypes", {eventName, ToJavaMap(values), ToJavaMap(types)});
}

void Invoker::LogFeedback(const std::string& txt) {
    Call("logFeedback", {txt});
}

void Invoker::UploadFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    // Base64 lets binary content travel as a Java string, at 4 characters for each 3 bytes: 6
    // bytes become 8 characters. The whole encoded text is in memory during the call.
    Call("uploadFile", {fileName, Qel::Util::TextCodec::ToBase64(bytes)});
}

void Invoker::UploadFile(const std::string& filePath) {
    // Same Java name as above, told apart by the argument count; just the path crosses the bridge,
    // and the file isn't opened here.
    Call("uploadFile", {filePath});
}
void Invoker::TestAndroidCallOrvex() {
    Void("testAndroidCallOrvex");
}
