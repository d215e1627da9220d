/*
 * Evaluates a colour gradient and converts it to and from JSON. Colour and alpha keys live in two
 * separate lists that share one mode, and Evaluate samples each list with the same template before
 * joining the results. Sample relies on keys sorted by time, so both the constructor and FromJson
 * store keys through SetKeys, which sorts them.
 */
#include "engine/core/Gradient.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace km {

namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    // Both ends return early, so the loop only has to handle times strictly inside the key range.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key later than t is the right neighbour. When two inner keys share a time, t
        // at that time takes the second one as its left key, which gives a hard colour change.
        if (t < keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            if (mode == GradientMode::Fixed) return get(a);
            const float span = b.time - a.time;
            // Fraction of the way from a to b: with keys at 0.2 and 0.6, t = 0.3 gives 0.25.
            const float s = span > 0.0f ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * s;
        }
    }
    // A NaN time fails every comparison above and ends here with the last key.
    return get(keys.back());
}

// May have written part of `out` when it returns false; the callers then give up without reading
// it.
bool ReadNumbers(const nlohmann::json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
                   GradientMode mode)
    : mode_(mode) {
    SetKeys(std::move(colors), std::move(alphas));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colors_ = std::move(colors);
    alphas_ = std::move(alphas);
    // The stable sort keeps keys of equal time in the order given, which decides the colour on
    // each side of a hard change.
    std::stable_sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

glm::vec4 Gradient::Evaluate(float t) const {
    const glm::vec3 rgb =
        Sample(colors_, t, mode_, glm::vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
    const float a = Sample(alphas_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return glm::vec4(rgb, a);
}

// Everything is read into locals and stored only at the end, so an error part way leaves the
// gradient as it was. Absent lists become empty and an absent mode becomes Blend, replacing what
// was held before.
bool Gradient::FromJson(const nlohmann::json& j, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!j.is_object()) return fail("gradient: not an object");
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    GradientMode mode = GradientMode::Blend;
    if (auto c = j.find("colors"); c != j.end()) {
        if (!c->is_array()) return fail("gradient: \"colors\" is not a list");
        for (const auto& k : *c) {
            float v[4];
            if (!ReadNumbers(k, 4, v)) return fail("gradient: a colour key must be [time, r, g, b]");
            colors.push_back({v[0], glm::vec3(v[1], v[2], v[3])});
        }
    }
    if (auto a = j.find("alphas"); a != j.end()) {
        if (!a->is_array()) return fail("gradient: \"alphas\" is not a list");
        for (const auto& k : *a) {
            float v[2];
            if (!ReadNumbers(k, 2, v)) return fail("gradient: an alpha key must be [time, alpha]");
            alphas.push_back({v[0], v[1]});
        }
    }
    if (auto m = j.find("mode"); m != j.end()) {
        // A mode that is not a string compares unequal to both names and so ends in the error
        // below.
        if (*m == "blend") {
            mode = GradientMode::Blend;
        } else if (*m == "fixed") {
            mode = GradientMode::Fixed;
        } else {
            return fail("gradient: \"mode\" must be \"blend\" or \"fixed\"");
        }
    }
    SetKeys(std::move(colors), std::move(alphas));
    mode_ = mode;
    return true;
}

// Writes all three entries even when the lists are empty, with keys in time order and in the
// layout FromJson reads.
nlohmann::json Gradient::ToJson() const {
    nlohmann::json colors = nlohmann::json::array(), alphas = nlohmann::json::array();
    for (const auto& k : colors_)
        colors.push_back({k.time, k.color.x, k.color.y, k.color.z});
    for (const auto& k : alphas_)
        alphas.push_back({k.time, k.alpha});
    return {
        {"colors", colors}, {"alphas", alphas}, {"mode", mode_ == GradientMode::Fixed ? "fixed" : "blend"}};
}

}  // namespace km
