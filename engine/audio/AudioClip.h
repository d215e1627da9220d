#pragma once
// AudioClip: an immutable sound asset (std::shared_ptr<const AudioClip>). Headless: a clip is its
// name and its length in seconds, nothing is decoded or heard.
//
// JSON description (content/resources/Sound/<name>.json; the file's base name is the default
// name):  {"name": "SE_STAR", "length": 0.82}

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace km {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length < 0 ? 0 : length) {}

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }

    // Null with one error line (prefixed by `source`) when malformed.
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& j, std::string_view defaultName,
                                               std::string_view source = {});
    static std::shared_ptr<AudioClip> FromJsonText(std::string_view text, std::string_view defaultName,
                                                   std::string_view source = {});

private:
    std::string name_;
    float length_ = 0.0f;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace km
