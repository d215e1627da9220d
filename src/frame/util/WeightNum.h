#pragma once
// A weighted random pick over a list of values.

#include <cstdint>
#include <vector>

class WeightNum {
public:
    // Keeps both lists; Lenght = the number of weights, Total = the sum of the weights.
    void InitData(std::vector<float> datas, std::vector<float> weights);

    // r = a uniform float in [1, Total] (both ends included, from corvane::UtilitySources); the
    // weights are summed in order and the value at the first index whose running sum reaches r
    // is returned, the first value when none does. Total is the same sum the walk adds up, so
    // every weight has its share. With no values: one error line and 0.
    float GetData() const;

    std::vector<float> Data;
    std::vector<float> Weights;
    int32_t Lenght = 0;
    float Total = 0.0f;
};
