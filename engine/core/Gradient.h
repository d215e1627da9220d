#pragma once
// Gradient: a colour over [0, 1] made of colour keys (time, rgb) and alpha keys (time, alpha),
// evaluated separately and joined into one RGBA colour. Blend mode interpolates linearly between
// neighbouring keys; Fixed mode holds each key's value until the next key's time. Before the
// first key and after the last the end keys hold. Without colour keys the colour is white,
// without alpha keys the alpha is 1.
//
// JSON form (also a template field type):
//   {"colors": [[time, r, g, b], ...], "alphas": [[time, a], ...], "mode": "blend" | "fixed"}

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace km {

struct GradientColorKey {
    float time = 0.0f;
    glm::vec3 color{1.0f};
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode { Blend = 0, Fixed };

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
             GradientMode mode = GradientMode::Blend);

    glm::vec4 Evaluate(float time) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return colors_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphas_; }
    GradientMode Mode() const { return mode_; }
    void SetMode(GradientMode m) { mode_ = m; }
    // Replaces the keys (sorted by time).
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    // Reads the JSON form; false with `error` set (the gradient unchanged) when malformed.
    bool FromJson(const nlohmann::json& j, std::string* error = nullptr);
    nlohmann::json ToJson() const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colors_;
    std::vector<GradientAlphaKey> alphas_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace km
