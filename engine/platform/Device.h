#pragma once
// Device facts as settings. A headless Linux run has no real device to ask, so every fact is a
// plain value with a fixed default (below) that the runner or a test may change; nothing is read
// from the machine or the environment. Main thread only.

#include <string>
#include <vector>

#include "engine/platform/SystemLanguage.h"

namespace km {

// Graphics-interface codes in the platform's device-type numbering.
namespace GraphicsDeviceType {
inline constexpr int Direct3D11 = 2;
inline constexpr int OpenGLES2 = 8;
inline constexpr int OpenGLES3 = 11;
inline constexpr int Metal = 16;
inline constexpr int OpenGLCore = 17;
inline constexpr int Direct3D12 = 18;
inline constexpr int Vulkan = 21;
}  // namespace GraphicsDeviceType

// Screen sleep time-out values besides a number of seconds.
namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

struct DeviceSettings {
    std::string model = "Linux Headless";
    int graphicsDeviceType = GraphicsDeviceType::OpenGLES3;
    int graphicsMemoryMB = 2048;
    int processorFrequencyMHz = 2400;
    SystemLanguage systemLanguage = SystemLanguage::English;
    // The platform's quality levels, lowest first, and the one in use.
    std::vector<std::string> qualityLevelNames = {"Low", "Medium", "High"};
    int qualityLevel = 2;
    // Frames per second asked for; -1 is the platform's default.
    int targetFrameRate = -1;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

class Device {
public:
    // The live settings (read and write).
    static DeviceSettings& Settings();

    static const std::string& Model() { return Settings().model; }
    static int GraphicsDeviceTypeCode() { return Settings().graphicsDeviceType; }
    static int GraphicsMemoryMB() { return Settings().graphicsMemoryMB; }
    static int ProcessorFrequencyMHz() { return Settings().processorFrequencyMHz; }
    static SystemLanguage Language() { return Settings().systemLanguage; }

    static int QualityLevelCount() { return static_cast<int>(Settings().qualityLevelNames.size()); }
    static int QualityLevel() { return Settings().qualityLevel; }
    // Selects a quality level by index; an index outside the list is one log line and false.
    static bool SetQualityLevel(int index);

    static int TargetFrameRate() { return Settings().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { Settings().targetFrameRate = fps; }
    static int SleepTimeoutSetting() { return Settings().sleepTimeout; }
    static void SetSleepTimeout(int value) { Settings().sleepTimeout = value; }

    // Defaults again.
    static void Reset();
};

}  // namespace km
