#pragma once
// The device tier: the device is scored once from its graphics interface, graphics memory and
// processor frequency and filed into one of three tiers, which sets the platform's quality level
// and picks the equipment material variant, the target shadow kind and the field's particles.
//
//   score = interface score + memory / 256 MB + frequency / 1024 MHz (integer parts)
//   5 or less: LowEnd (quality level 0); 6 or 7: MiddleEnd (1); 8 or more: HighEnd (2)
//
// The tier is measured in the constructor (Core.Initialize makes one per process) and the
// platform quality level is set there and then. `performance` may be overwritten later: the
// derived values follow it, the quality level already set does not. Main thread only.

#include <cstdint>
#include <string_view>

enum class End_Device : int32_t { LowEnd = 0, MiddleEnd = 1, HighEnd = 2 };

// Material variant of equipment; material names end in "_" and one of these names.
enum class Material_Feature : int32_t { PBR = 1, MOBILESPEC = 2, MOBILEDIFF = 4 };

enum class Shadow_Feature : int32_t { Disable_Shadow = 0, Hard_Shadow = 1, Soft_Shadow = 2 };

// "LowEnd", "MiddleEnd", "HighEnd"; the number as text for any other value.
std::string_view End_DeviceName(End_Device device);
// "PBR", "MOBILESPEC", "MOBILEDIFF"; empty for any other value.
std::string_view Material_FeatureName(Material_Feature feature);
// The feature of that exact name; false when there is none.
bool ParseMaterial_Feature(std::string_view name, Material_Feature& out);

// The three scores of the device's raw values.
struct Hardware {
    int16_t OPENGL_ES_API = 0;        // graphics interface
    int32_t Graphics_MemorySize = 0;  // graphics memory
    int32_t Graphics_Frequency = 0;   // processor frequency

    Hardware() = default;
    // graphicsDeviceType in the platform's numbering (km::GraphicsDeviceType), memory in MB,
    // frequency in MHz.
    Hardware(int graphicsDeviceType, int graphicsMemoryMB, int processorFrequencyMHz);

    static int16_t ApiScore(int graphicsDeviceType);
    int32_t Total() const { return OPENGL_ES_API + Graphics_MemorySize + Graphics_Frequency; }
};

class DetectHardware {
public:
    // Scores the device of km::Device's settings and sets the platform quality level.
    DetectHardware();
    // Scores the given record and sets the platform quality level.
    explicit DetectHardware(const Hardware& gpu);

    // The tier of a total score.
    static End_Device TierOf(int32_t total);

    End_Device performance() const { return performance_; }
    void performance(End_Device value) { performance_ = value; }
    const Hardware& gpu() const { return gpu_; }

    Material_Feature m_feature() const;
    Shadow_Feature s_feature() const;
    bool l_feature() const;
    bool f_feature() const;
    // A quality index for the tier among the platform's levels (no users).
    int quality() const;

private:
    End_Device performance_ = End_Device::LowEnd;
    Hardware gpu_;
};
