/*
 * Turns JSON into clips, refusing a malformed description with a logged error and a null result.
 * The text form parses first and hands the result to the object form, so both apply the same
 * checks.
 */
#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/json/JsonText.h"

namespace km {

std::shared_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& j, std::string_view defaultName,
                                               std::string_view source) {
    auto fail = [&](std::string_view why) -> std::shared_ptr<AudioClip> {
        Log::Errorf("audio clip {}: {}", source.empty() ? defaultName : source, why);
        return nullptr;
    };
    if (!j.is_object()) return fail("not a JSON object");
    std::string name(defaultName);
    // A missing name keeps the default, but one that is not a text refuses the whole clip.
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) return fail("\"name\" is not a text");
        name = n->get<std::string>();
    }
    auto l = j.find("length");
    // The order matters: presence is tested before the value is touched, and its type before get,
    // which throws on a text. Finiteness is tested as a float, so 1e39, fine as a double, is
    // refused.
    if (l == j.end() || !l->is_number() || !std::isfinite(l->get<float>()) || l->get<float>() < 0)
        return fail("\"length\" must be a number of seconds, 0 or more");
    return std::make_shared<AudioClip>(std::move(name), l->get<float>());
}

std::shared_ptr<AudioClip> AudioClip::FromJsonText(std::string_view text, std::string_view defaultName,
                                                   std::string_view source) {
    const std::string_view label = source.empty() ? defaultName : source;
    std::string why;
    auto j = json::ParseText<nlohmann::json>(text, why);
    if (!j) {
        Log::Errorf("audio clip {}: not valid JSON ({})", label, why);
        return nullptr;
    }
    try {
        return FromJson(*j, defaultName, source);
    } catch (const nlohmann::json::exception& e) {
        Log::Errorf("audio clip {}: {}", label, json::Describe(e));
        return nullptr;
    }
}

}  // namespace km
