/*
 * Looks up the Android vibrator service once, on awake, and calls the kept object for each
 * vibration.
 */
#include "services/net/VibratorAndroid.h"

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/jbridge/JObject.h"
#include "services/bridge/Invoker.h"

void VibratorAndroid::OnAwake() {
    km::jni::Ref activity = Invoker::getMainActivity();
    if (!activity) return;
    const km::jni::Value args[] = {std::string("vibrator")};
    m_objVibrator = km::jni::AsObject(activity->Call("getSystemService", args));
}

void VibratorAndroid::OnVibrate(int64_t msTime) {
    if (!isVibration) return;
    if (!m_objVibrator) return;
    // The value stays an int64_t because Android's vibrate(long) takes a Java long, not an int.
    const km::jni::Value args[] = {msTime};
    m_objVibrator->Call("vibrate", args);
}

KM_COMPONENT(VibratorAndroid, "VibratorAndroid");
