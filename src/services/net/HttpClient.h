#pragma once
// corvane::HttpClient: the game's small asynchronous web client over the engine's web requests
// (engine/net/WebRequests.h). A component kept across scene loads, made by the first request.
// Every callback runs once, on the main thread, in a later frame step than the call.
//
//   Get(url, data, onRespond)        GET url; `data` is converted to JSON but not sent
//   Post(url, data, onRespond)       POST url, a form (x-www-form-urlencoded) of one field "data"
//                                    holding `data` converted to JSON
//       onRespond(text, ok): the reply, or on a failure (network error, refused address, HTTP
//       error status) the error text with ok false, after the error line
//       "HttpClient Error: <error> by <address without its query>".
//   Post(uri, json, onRespond)       PUT uri with the JSON text as its raw body; onRespond(reply)
//                                    on success only, a failure logs
//                                    "HttpClient PostJson Error: <error>".
//   Get<T>/Post<T>(url, data, onRespond(ecode, text, T))
//       the reply read as {"ecode": number, "data": value} (OnJsonRespond): ecode 0 gives
//       (0, "", data); another ecode gives (ecode, the text form of data, T{}); a reply that is
//       not such a document (every failure among them) gives (-1, the error text, T{}) after
//       one error line.
// `data` is a JSON record (engine/json/JsonRecord.h), a JSON value or nullptr (JSON null).
// Addresses are sent only as the engine allows (https, or http to loopback). Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/json/JsonRecord.h"
#include "frame/core/CorvaneSingleton.h"

namespace corvane {

enum class HttpMethod : int32_t { Get = 0, Post = 1 };

template <class T>
struct HttpResponse {
    int32_t ecode = 0;
    T data{};
    template <class V>
    void Fields(V& v) {
        v("ecode", ecode);
        v("data", data);
    }
};

class HttpClient : public PersistentSingleton<HttpClient> {
public:
    using TextRespond = std::function<void(const std::string& text, bool ok)>;
    template <class T>
    using JsonRespond = std::function<void(int32_t ecode, const std::string& text, T data)>;

    template <class D>
    static void Get(const std::string& url, const D& data, TextRespond onRespond) {
        Request(url, ToJsonText(data), HttpMethod::Get, std::move(onRespond));
    }
    template <class D>
    static void Post(const std::string& url, const D& data, TextRespond onRespond) {
        Request(url, ToJsonText(data), HttpMethod::Post, std::move(onRespond));
    }
    static void Post(const std::string& uri, const std::string& json,
                     std::function<void(const std::string&)> onRespond) {
        PostJson(uri, json, std::move(onRespond));
    }
    template <class T, class D>
    static void Get(const std::string& url, const D& data, JsonRespond<T> onRespond) {
        Request(url, ToJsonText(data), HttpMethod::Get, Typed<T>(std::move(onRespond)));
    }
    template <class T, class D>
    static void Post(const std::string& url, const D& data, JsonRespond<T> onRespond) {
        Request(url, ToJsonText(data), HttpMethod::Post, Typed<T>(std::move(onRespond)));
    }

    static void Request(const std::string& url, const std::string& dataJson, HttpMethod method,
                        TextRespond onRespond);
    static void PostJson(const std::string& uri, const std::string& data,
                         std::function<void(const std::string&)> onRespond);

    // The decoding step of the typed variants (`failed`: the text is a request's error text).
    template <class T>
    static void OnJsonRespond(const std::string& json, bool failed, const JsonRespond<T>& callback) {
        if (!callback) return;
        std::string why = failed ? json : std::string();
        if (!failed) {
            if (std::optional<Envelope> e = ReadEnvelope(json, why)) {
                T value{};
                if (e->ecode == 0 && (e->data.is_null() || ReadData(e->data, value))) {
                    callback(0, std::string(), std::move(value));
                    return;
                }
                callback(e->ecode, TextOf(e->data), T{});
                return;
            }
        }
        LogUndecoded(why);
        callback(-1, why, T{});
    }

private:
    struct Envelope {
        int32_t ecode = 0;
        km::json::Json data;
    };
    // The reply as {"ecode": integer, "data": any}; nothing (with the reason) otherwise.
    static std::optional<Envelope> ReadEnvelope(const std::string& json, std::string& why);
    static std::string TextOf(const km::json::Json& data);
    static void LogUndecoded(const std::string& why);

    template <class T>
    static bool ReadData(const km::json::Json& data, T& out) {
        if constexpr (km::json::detail::Record<T>) {
            return data.is_object() && km::json::FromJson(data, out);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!data.is_string()) return false;
            out = data.template get<std::string>();
            return true;
        } else {
            static_assert(km::json::detail::Record<T>, "a reply's data is a record or a text");
            return false;
        }
    }

    template <class D>
    static std::string ToJsonText(const D& data) {
        if constexpr (std::is_null_pointer_v<D>)
            return "null";
        else
            return km::json::Write(data);
    }

    template <class T>
    static TextRespond Typed(JsonRespond<T> onRespond) {
        return [cb = std::move(onRespond)](const std::string& text, bool ok) {
            OnJsonRespond<T>(text, !ok, cb);
        };
    }
};

}  // namespace corvane
