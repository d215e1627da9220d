#include "services/net/GMS.h"

#include "engine/jbridge/JClasses.h"
#include "engine/jbridge/JObject.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Preferences.h"
#include "frame/util/CorvaneUtils.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/Invoker.h"

namespace {

km::Preferences& Prefs() {
    return km::Preferences::Instance();
}

}  // namespace

void GMS::Start() {
    Prefs().SetInt(kStartupCountKey, AppStartupCount() + 1);
}

std::string GMS::UID() {
    if (Prefs().GetString(kUidKey).empty()) Prefs().SetString(kUidKey, corvane::Utils::NewObjectId());
    return Prefs().GetString(kUidKey);
}

std::string GMS::ADID() {
    if (Prefs().HasKey(kAdidKey)) return Prefs().GetString(kAdidKey);
    return UID();
}

int GMS::ABTestId() {
    return Prefs().GetInt(ContrastTest::CONTRAST_TEST_KEY(), -1);
}

std::string GMS::Geo() {
    const bool chinese = km::Device::Language() == km::SystemLanguage::ChineseSimplified;
    return Prefs().GetString(kGeoKey, chinese ? "CN" : "??");
}

void GMS::Geo(const std::string& country) {
    Prefs().SetString(kGeoKey, country);
}

int GMS::AppStartupCount() {
    return Prefs().GetInt(kStartupCountKey, 0);
}

bool GMS::SignupSuccess() {
    return Prefs().GetInt(kSignupKey, 0) > 0;
}

void GMS::SignupSuccess(bool success) {
    Prefs().SetInt(kSignupKey, success ? 1 : 0);
}

std::string GMS::AndroidId() {
    km::jni::Ref activity = Invoker::getMainActivity();
    if (!activity) return {};
    const km::jni::Value args[] = {km::jni::AsObject(activity->Call("getContentResolver")),
                                   std::string("android_id")};
    return km::jni::AsText(
        km::jni::Classes::CallStatic("android.provider.Settings$Secure", "getString", args));
}
