#pragma once
// Plain records read and written field by field as JSON (nlohmann::ordered_json).
//
// A record names its fields once, in declaration order; the writer keeps that order:
//
//   struct MedalData {
//       int ID = 0;
//       int Medal = 0;
//       template <class V> void Fields(V& v) { v("ID", ID); v("Medal", Medal); }
//   };
//   std::string text = km::json::Write(medal);            // {"ID":1,"Medal":4}
//   std::optional<MedalData> m = km::json::Read<MedalData>(text);
//
// Reading: a missing key (or null) leaves the field at its default, an unknown key is ignored,
// a missing list reads as empty; a value of the wrong kind, or a number out of its field's range
// (1e39 for a float), leaves the default with one log line naming the field. 64-bit integers are exact both
// ways. Field kinds: bool, integers, float, double, enums (as integers), std::string, std::optional (null
// when empty), std::vector, std::map with text keys, nested records and raw json values. Floats are written
// as their shortest text (0.1f as 0.1).

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace km::json {

using Json = nlohmann::ordered_json;

// Parses a JSON text; nothing (one log line) when it is not valid JSON (JsonText.h: a number
// out of double range or a too deep nesting are refused too).
std::optional<Json> Parse(std::string_view text);
// Compact text (no spaces), keys in the order held.
std::string Dump(const Json& value);

namespace detail {

void LogMismatch(std::string_view field, std::string_view expected, const Json& got);
double FloatToJsonNumber(float value);

struct Writer;
struct Reader;

template <class T>
concept Record = requires(T& t, Writer& w) {
    t.Fields(w);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
Json ToValue(const T& v);
template <class T>
void FromValue(const Json& j, T& out, std::string_view field);

struct Writer {
    Json* out;
    template <class T>
    void operator()(const char* key, const T& value) {
        (*out)[key] = ToValue(value);
    }
};

struct Reader {
    const Json* in;
    template <class T>
    void operator()(const char* key, T& value) {
        auto it = in->find(key);
        if (it == in->end() || it->is_null()) {
            if constexpr (IsOptional<T>::value) value.reset();
            return;
        }
        FromValue(*it, value, key);
    }
};

template <class T>
Json ToValue(const T& v) {
    if constexpr (std::is_same_v<T, Json>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(v);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(FloatToJsonNumber(v));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Json(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Json(std::string(std::string_view(v)));
    } else if constexpr (IsOptional<T>::value) {
        return v ? ToValue(*v) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(ToValue(e));
        return a;
    } else if constexpr (IsTextMap<T>::value) {
        Json o = Json::object();
        for (const auto& [k, e] : v)
            o[k] = ToValue(e);
        return o;
    } else if constexpr (Record<T>) {
        Json o = Json::object();
        Writer w{&o};
        const_cast<T&>(v).Fields(w);  // the writer only reads
        return o;
    } else {
        static_assert(sizeof(T) == 0, "type is not a JSON record field");
    }
}

template <class I>
bool ReadInteger(const Json& j, I& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(u);
        return true;
    }
    int64_t s = j.get<int64_t>();
    if constexpr (std::is_signed_v<I>) {
        if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            s > static_cast<int64_t>(std::numeric_limits<I>::max()))
            return false;
    } else {
        if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
            return false;
    }
    out = static_cast<I>(s);
    return true;
}

template <class T>
void FromValue(const Json& j, T& out, std::string_view field) {
    if constexpr (std::is_same_v<T, Json>) {
        out = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            out = j.get<bool>();
        else
            LogMismatch(field, "a bool", j);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> u{};
        if (ReadInteger(j, u))
            out = static_cast<T>(u);
        else
            LogMismatch(field, "an integer", j);
    } else if constexpr (std::is_floating_point_v<T>) {
        const double d = j.is_number() ? j.get<double>() : 0.0;
        if (!j.is_number())
            LogMismatch(field, "a number", j);
        else if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            LogMismatch(field, "a number in range", j);
        else
            out = static_cast<T>(d);
    } else if constexpr (std::is_integral_v<T>) {
        T v{};
        if (ReadInteger(j, v))
            out = v;
        else
            LogMismatch(field, "an integer in range", j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string())
            out = j.get<std::string>();
        else
            LogMismatch(field, "a text", j);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            FromValue(j, v, field);
            out = std::move(v);
        }
    } else if constexpr (IsVector<T>::value) {
        out.clear();
        if (!j.is_array()) {
            LogMismatch(field, "a list", j);
            return;
        }
        out.reserve(j.size());
        for (const auto& e : j) {
            typename T::value_type v{};
            if (!e.is_null()) FromValue(e, v, field);
            out.push_back(std::move(v));
        }
    } else if constexpr (IsTextMap<T>::value) {
        out.clear();
        if (!j.is_object()) {
            LogMismatch(field, "an object", j);
            return;
        }
        for (const auto& [k, e] : j.items()) {
            typename T::mapped_type v{};
            if (!e.is_null()) FromValue(e, v, field);
            out[k] = std::move(v);
        }
    } else if constexpr (Record<T>) {
        if (!j.is_object()) {
            LogMismatch(field, "an object", j);
            return;
        }
        Reader r{&j};
        out.Fields(r);
    } else {
        static_assert(sizeof(T) == 0, "type is not a JSON record field");
    }
}

}  // namespace detail

template <class T>
Json ToJson(const T& record) {
    return detail::ToValue(record);
}

// Fills `out` from `value` field by field (fields not in the JSON keep their values). False,
// with one log line, when `value` is not a JSON object.
template <detail::Record T>
bool FromJson(const Json& value, T& out) {
    if (!value.is_object()) {
        detail::LogMismatch("(record)", "an object", value);
        return false;
    }
    detail::Reader r{&value};
    out.Fields(r);
    return true;
}

template <class T>
std::string Write(const T& record) {
    return Dump(ToJson(record));
}

// A new record read from a JSON text; nothing (one log line) when the text is not a JSON object.
template <detail::Record T>
std::optional<T> Read(std::string_view text) {
    auto value = Parse(text);
    if (!value) return std::nullopt;
    T out{};
    if (!FromJson(*value, out)) return std::nullopt;
    return out;
}

}  // namespace km::json
