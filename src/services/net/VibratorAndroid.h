#pragma once
// The device vibrator over the Java call bridge (a component singleton). When the component is
// made it asks the current activity (Invoker::getMainActivity) for its system service
// "vibrator" and keeps it (null when the activity or the service is missing).
// OnVibrate(ms): nothing while isVibration is false or without the service; otherwise the
// service's "vibrate" with ms as a Java long. VIBRATION names a setting nothing reads.

#include "engine/jbridge/JValue.h"
#include "frame/core/MonoSingleton.h"
#include "services/net/IVibrator.h"

class VibratorAndroid : public MonoSingleton<VibratorAndroid>, public IVibrator {
public:
    static constexpr const char* VIBRATION = "VIBRATION";

    void OnAwake() override;
    void OnVibrate(int64_t msTime) override;

    bool isVibration = true;

private:
    km::jni::Ref m_objVibrator;
};
