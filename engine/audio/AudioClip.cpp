#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Log.h"

namespace km {

std::shared_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& j, std::string_view defaultName,
                                               std::string_view source) {
    auto fail = [&](std::string_view why) -> std::shared_ptr<AudioClip> {
        Log::Errorf("audio clip {}: {}", source.empty() ? defaultName : source, why);
        return nullptr;
    };
    if (!j.is_object()) return fail("not a JSON object");
    std::string name(defaultName);
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) return fail("\"name\" is not a text");
        name = n->get<std::string>();
    }
    auto l = j.find("length");
    if (l == j.end() || !l->is_number() || !std::isfinite(l->get<float>()) || l->get<float>() < 0)
        return fail("\"length\" must be a number of seconds, 0 or more");
    return std::make_shared<AudioClip>(std::move(name), l->get<float>());
}

std::shared_ptr<AudioClip> AudioClip::FromJsonText(std::string_view text, std::string_view defaultName,
                                                   std::string_view source) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Errorf("audio clip {}: not valid JSON", source.empty() ? defaultName : source);
        return nullptr;
    }
    return FromJson(j, defaultName, source);
}

}  // namespace km
