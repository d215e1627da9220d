/*
 * Builds animation clips, from code through the Add functions or from a JSON document.
 * FromJsonText parses the text and hands the document to FromJson, which fills a new clip field by
 * field and gives up with null and a logged line at the first malformed part, so a caller gets a
 * complete clip or none. While reading curves and events it tracks the latest time seen, which
 * becomes the clip's length unless the document states one.
 */
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/json/JsonText.h"

namespace km {

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values other than EOF, and
// non-ASCII bytes are negative where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads the built-in properties, ignoring case, into property and axis; on false c is left as it
// was. "Position.Y" becomes "position.y", matches the prefix "position." and gives axis 'y' - 'x'
// = 1.
bool ParseProperty(const std::string& text, ClipCurve& c) {
    const std::string p = Lower(text);
    if (p == "active") {
        c.property = ClipProperty::Active;
        return true;
    }
    static const struct {
        const char* prefix;
        ClipProperty property;
    } kTransform[] = {{"position.", ClipProperty::Position}, {"localposition.", ClipProperty::Position},
                      {"rotation.", ClipProperty::Rotation}, {"localeulerangles.", ClipProperty::Rotation},
                      {"scale.", ClipProperty::Scale},       {"localscale.", ClipProperty::Scale}};
    for (const auto& t : kTransform) {
        const std::string prefix = t.prefix;
        // The text must be the prefix plus exactly one character, which makes back() the axis
        // letter; "position." and "position.xy" both end in false.
        if (p.size() == prefix.size() + 1 && p.compare(0, prefix.size(), prefix) == 0) {
            const char axis = p.back();
            if (axis < 'x' || axis > 'z') return false;
            c.property = t.property;
            c.axis = axis - 'x';
            return true;
        }
    }
    return false;
}

}  // namespace

// "clamp" is a second spelling of once. An unknown word returns false and leaves out untouched.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    const std::string s = Lower(text);
    if (s == "default") {
        out = WrapMode::Default;
    } else if (s == "once" || s == "clamp") {
        out = WrapMode::Once;
    } else if (s == "loop") {
        out = WrapMode::Loop;
    } else if (s == "pingpong") {
        out = WrapMode::PingPong;
    } else if (s == "clampforever") {
        out = WrapMode::ClampForever;
    } else {
        return false;
    }
    return true;
}

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Once:
            return "once";
        case WrapMode::Loop:
            return "loop";
        case WrapMode::PingPong:
            return "pingpong";
        case WrapMode::ClampForever:
            return "clampforever";
        default:
            return "default";
    }
}

// The Add functions leave length_ alone, so a clip built in code needs its length from the
// constructor or SetLength; FromJson derives it from the keys. The axis is stored unchecked and is
// expected to be 0, 1 or 2.
void AnimationClip::AddPositionCurve(std::string path, int axis, Curve c) {
    curves_.push_back(ClipCurve{std::move(path), ClipProperty::Position, axis, {}, {}, std::move(c)});
}
void AnimationClip::AddRotationCurve(std::string path, int axis, Curve c) {
    curves_.push_back(ClipCurve{std::move(path), ClipProperty::Rotation, axis, {}, {}, std::move(c)});
}
void AnimationClip::AddScaleCurve(std::string path, int axis, Curve c) {
    curves_.push_back(ClipCurve{std::move(path), ClipProperty::Scale, axis, {}, {}, std::move(c)});
}
void AnimationClip::AddActiveCurve(std::string path, Curve c) {
    curves_.push_back(ClipCurve{std::move(path), ClipProperty::Active, 0, {}, {}, std::move(c)});
}
void AnimationClip::AddFloatCurve(std::string path, std::string component, std::string property, Curve c) {
    curves_.push_back(ClipCurve{std::move(path), ClipProperty::Float, 0, std::move(component),
                                std::move(property), std::move(c)});
}

// upper_bound finds the first event later than e, so e lands behind those of equal time. With
// events at 0.1, 0.3 and 0.5, a new one at 0.3 goes in at index 2.
void AnimationClip::AddEvent(AnimationEvent e) {
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(it, std::move(e));
}

// Checks a field's type before reading it, since get on a value of the wrong kind throws and this
// function has no catch of its own. Missing optional fields keep the defaults of a new clip.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string_view defaultName,
                                                       std::string_view source) {
    auto fail = [&](std::string_view why) -> std::shared_ptr<AnimationClip> {
        Log::Errorf("animation clip {}: {}", source.empty() ? defaultName : source, why);
        return nullptr;
    };
    if (!j.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = std::string(defaultName);
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) return fail("\"name\" is not a text");
        clip->name_ = n->get<std::string>();
    }
    if (auto w = j.find("wrap"); w != j.end()) {
        if (!w->is_string() || !ParseWrapMode(w->get<std::string>(), clip->wrap_))
            return fail("\"wrap\" must be default, once, loop, pingpong or clampforever");
    }
    if (auto r = j.find("frameRate"); r != j.end()) {
        // isfinite is tested as well because a JSON number beyond the range of float can turn into
        // infinity when narrowed.
        if (!r->is_number() || !std::isfinite(r->get<float>()) || r->get<float>() <= 0)
            return fail("\"frameRate\" must be a number of frames per second above 0");
        clip->frameRate_ = r->get<float>();
    }
    float latest = 0.0f;
    if (auto cs = j.find("curves"); cs != j.end()) {
        if (!cs->is_array()) return fail("\"curves\" is not a list");
        for (const auto& cj : *cs) {
            if (!cj.is_object()) return fail("a curve is not an object");
            ClipCurve c;
            if (auto p = cj.find("path"); p != cj.end()) {
                if (!p->is_string()) return fail("a curve's \"path\" is not a text");
                c.path = p->get<std::string>();
            }
            auto prop = cj.find("property");
            if (prop == cj.end() || !prop->is_string()) return fail("a curve needs a \"property\" text");
            // A "component" key decides how "property" is read. With it the name is kept as
            // written, case included, and is not checked against a list, so even "active" then
            // means a float property of that component. Without it the name must be one
            // ParseProperty knows.
            if (auto comp = cj.find("component"); comp != cj.end()) {
                if (!comp->is_string() || comp->get<std::string>().empty())
                    return fail("a curve's \"component\" must be a type name");
                c.property = ClipProperty::Float;
                c.component = comp->get<std::string>();
                c.propertyName = prop->get<std::string>();
                if (c.propertyName.empty()) return fail("a component curve needs a property name");
            } else if (!ParseProperty(prop->get<std::string>(), c)) {
                return fail("unknown curve property \"" + prop->get<std::string>() +
                            "\" (a component property needs \"component\")");
            }
            auto keys = cj.find("keys");
            if (keys == cj.end()) return fail("a curve needs \"keys\"");
            std::string why;
            if (!c.curve.FromJson(*keys, &why)) return fail(why);
            latest = std::max(latest, c.curve.EndTime());
            clip->curves_.push_back(std::move(c));
        }
    }
    if (auto es = j.find("events"); es != j.end()) {
        if (!es->is_array()) return fail("\"events\" is not a list");
        for (const auto& ej : *es) {
            if (!ej.is_object()) return fail("an event is not an object");
            AnimationEvent e;
            auto t = ej.find("time");
            auto f = ej.find("function");
            if (t == ej.end() || !t->is_number() || f == ej.end() || !f->is_string() ||
                f->get<std::string>().empty())
                return fail("an event needs a numeric \"time\" and a \"function\" name");
            e.time = t->get<float>();
            if (!std::isfinite(e.time) || e.time < 0) return fail("an event time must be 0 or more");
            e.function = f->get<std::string>();
            // Counts the argument kinds given, because a later one would overwrite e.arg; two or
            // more make the event malformed.
            int args = 0;
            if (auto a = ej.find("int"); a != ej.end()) {
                // is_number_integer refuses 1.0 as well as 1.5, so an int argument must be written
                // without a decimal point.
                if (!a->is_number_integer()) return fail("an event's \"int\" is not an integer");
                e.arg = EventArg::Int(a->get<int>());
                ++args;
            }
            if (auto a = ej.find("float"); a != ej.end()) {
                if (!a->is_number()) return fail("an event's \"float\" is not a number");
                e.arg = EventArg::Float(a->get<float>());
                ++args;
            }
            if (auto a = ej.find("string"); a != ej.end()) {
                if (!a->is_string()) return fail("an event's \"string\" is not a text");
                e.arg = EventArg::String(a->get<std::string>());
                ++args;
            }
            if (args > 1) return fail("an event takes at most one argument");
            latest = std::max(latest, e.time);
            clip->AddEvent(std::move(e));
        }
    }
    // With the last key at 0.5 and the last event at 0.8 the length is 0.8; a "length" of 0.6
    // replaces that, even though it lies before the event.
    clip->length_ = latest;
    if (auto l = j.find("length"); l != j.end()) {
        if (!l->is_number() || !std::isfinite(l->get<float>()) || l->get<float>() < 0)
            return fail("\"length\" must be a number of seconds, 0 or more");
        clip->length_ = l->get<float>();
    }
    return clip;
}

// Two stages can fail here: the text may not parse, and a conversion inside FromJson may still
// throw. Both end in one error line and null, so no json exception from reading the clip reaches
// the caller.
std::shared_ptr<AnimationClip> AnimationClip::FromJsonText(std::string_view text,
                                                           std::string_view defaultName,
                                                           std::string_view source) {
    const std::string_view label = source.empty() ? defaultName : source;
    std::string why;
    auto j = json::ParseText<nlohmann::json>(text, why);
    if (!j) {
        Log::Errorf("animation clip {}: not valid JSON ({})", label, why);
        return nullptr;
    }
    try {
        return FromJson(*j, defaultName, source);
    } catch (const nlohmann::json::exception& e) {
        Log::Errorf("animation clip {}: {}", label, json::Describe(e));
        return nullptr;
    }
}

}  // namespace km
