/*
 * Draws one value at random by walking the weights up to a drawn mark. InitData replaces both
 * lists and recomputes the count and sum; GetData only reads them, so one setup serves repeated
 * draws.
 */
#include "frame/util/WeightNum.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "frame/util/UtilitySources.h"

void WeightNum::InitData(std::vector<float> datas, std::vector<float> weights) {
    Data = std::move(datas);
    Weights = std::move(weights);
    Lenght = static_cast<int32_t>(Weights.size());
    Total = 0.0f;
    for (float w : Weights)
        Total += w;
}

float WeightNum::GetData() const {
    if (Data.empty()) {
        km::Log::Error("WeightNum.GetData: no values");
        return 0.0f;
    }
    const float r = corvane::UtilitySources::Range(1.0f, Total);
    float sum = 0.0f;
    // Lenght is a public field, so a negative count becomes 0 and one past the end is cut to
    // Weights.size().
    const size_t n = std::min(static_cast<size_t>(Lenght < 0 ? 0 : Lenght), Weights.size());
    for (size_t i = 0; i < n; ++i) {
        sum += Weights[i];
        if (sum >= r) {
            if (i >= Data.size()) {
                km::Log::Errorf("WeightNum.GetData: weight {} has no value ({} values)", i, Data.size());
                return Data.front();
            }
            return Data[i];
        }
    }
    return Data.front();
}
