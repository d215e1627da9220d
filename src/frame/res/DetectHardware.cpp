/*
 * Turns three raw device values into small integer scores, adds them and maps the total to a tier.
 * The constructor applies the tier to the platform's quality level once; the feature getters
 * derive their answers from the current tier at each call, so they follow a later change of it.
 */
#include "frame/res/DetectHardware.h"

#include <string>

#include "engine/platform/Device.h"

namespace {
int32_t ScoreOf(int value, int unit) {
    // Zero or negative readings score 0 instead of lowering the total. Division drops the
    // remainder: 1023 MB / 256 = 3, 1024 MB / 256 = 4.
    return value <= 0 ? 0 : value / unit;
}
}  // namespace

std::string_view End_DeviceName(End_Device device) {
    switch (device) {
        case End_Device::LowEnd:
            return "LowEnd";
        case End_Device::MiddleEnd:
            return "MiddleEnd";
        case End_Device::HighEnd:
            return "HighEnd";
    }
    // Backs the returned view for values outside the enum. The view holds only until the next such
    // call on the same thread.
    static thread_local std::string number;
    number = std::to_string(static_cast<int32_t>(device));
    return number;
}

std::string_view Material_FeatureName(Material_Feature feature) {
    switch (feature) {
        case Material_Feature::PBR:
            return "PBR";
        case Material_Feature::MOBILESPEC:
            return "MOBILESPEC";
        case Material_Feature::MOBILEDIFF:
            return "MOBILEDIFF";
    }
    return {};
}

bool ParseMaterial_Feature(std::string_view name, Material_Feature& out) {
    // Compares against Material_FeatureName, so the spelling lives in one place; a new feature
    // must be added to this list to be parsed. `out` is left untouched when nothing matches.
    for (Material_Feature f :
         {Material_Feature::PBR, Material_Feature::MOBILESPEC, Material_Feature::MOBILEDIFF}) {
        if (Material_FeatureName(f) == name) {
            out = f;
            return true;
        }
    }
    return false;
}

int16_t Hardware::ApiScore(int graphicsDeviceType) {
    namespace G = km::GraphicsDeviceType;
    switch (graphicsDeviceType) {
        case G::Direct3D11:
        case G::Direct3D12:
        case G::OpenGLCore:
            // 10 alone passes the HighEnd limit of 8, so these interfaces reach the top tier
            // whatever the memory and frequency.
            return 10;
        case G::Metal:
        case G::Vulkan:
            // 6 alone already gives MiddleEnd; 2 more points reach HighEnd.
            return 6;
        case G::OpenGLES3:
            return 3;
        case G::OpenGLES2:
            return 1;
        default:
            return 0;
    }
}

// Example: OpenGLES3 with 1023 MB and 2047 MHz scores 3 + 3 + 1 = 7, MiddleEnd; with 1024 MB it
// scores 8, HighEnd.
Hardware::Hardware(int graphicsDeviceType, int graphicsMemoryMB, int processorFrequencyMHz)
    : OPENGL_ES_API(ApiScore(graphicsDeviceType)),
      Graphics_MemorySize(ScoreOf(graphicsMemoryMB, 256)),
      Graphics_Frequency(ScoreOf(processorFrequencyMHz, 1024)) {}

DetectHardware::DetectHardware()
    : DetectHardware(Hardware(km::Device::GraphicsDeviceTypeCode(), km::Device::GraphicsMemoryMB(),
                              km::Device::ProcessorFrequencyMHz())) {}

// The tier is computed from the parameter, not from gpu_: performance_ is declared first, so gpu_
// is not yet initialized at that point.
DetectHardware::DetectHardware(const Hardware& gpu) : performance_(TierOf(gpu.Total())), gpu_(gpu) {
    km::Device::SetQualityLevel(static_cast<int>(performance_));
}

End_Device DetectHardware::TierOf(int32_t total) {
    if (total <= 5) return End_Device::LowEnd;
    if (total <= 7) return End_Device::MiddleEnd;
    return End_Device::HighEnd;
}

Material_Feature DetectHardware::m_feature() const {
    switch (performance_) {
        case End_Device::MiddleEnd:
            return Material_Feature::MOBILESPEC;
        case End_Device::HighEnd:
            return Material_Feature::PBR;
        // LowEnd and any value outside the enum share the cheapest choice; s_feature does the
        // same.
        default:
            return Material_Feature::MOBILEDIFF;
    }
}

Shadow_Feature DetectHardware::s_feature() const {
    switch (performance_) {
        case End_Device::MiddleEnd:
            return Shadow_Feature::Hard_Shadow;
        case End_Device::HighEnd:
            return Shadow_Feature::Soft_Shadow;
        default:
            return Shadow_Feature::Disable_Shadow;
    }
}

bool DetectHardware::l_feature() const {
    // Tests the two tiers by name, so an out-of-range value counts as low.
    return performance_ == End_Device::MiddleEnd || performance_ == End_Device::HighEnd;
}

bool DetectHardware::f_feature() const {
    return l_feature();
}

// Spreads the tiers over the available levels: 6 levels give 0, 3 and 5. With 0 or 1 level each
// tier gives 0. The constructor does not use this; it sets the tier number itself.
int DetectHardware::quality() const {
    const int n = km::Device::QualityLevelCount();
    switch (performance_) {
        case End_Device::MiddleEnd:
            return n / 2;
        case End_Device::HighEnd:
            return n > 0 ? n - 1 : 0;
        default:
            return 0;
    }
}
