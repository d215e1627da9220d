/*
 * Sends text requests through the engine's web requests and takes reply envelopes apart. Request
 * and PostJson each pass a lambda that runs when the transfer ends and hands the result to the
 * caller's callback. ReadEnvelope and TextOf serve the typed variants in the header, which go
 * through Request first and then split the reply into ecode and data.
 */
#include "services/net/HttpClient.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/json/JsonText.h"
#include "engine/net/UrlEncode.h"
#include "engine/net/WebRequests.h"

namespace corvane {

void HttpClient::Request(const std::string& url, const std::string& dataJson, HttpMethod method,
                         TextRespond onRespond) {
    HttpClient* self = instance();
    // The lambda keeps a handle and not `self`, because the component may be destroyed before the
    // reply comes; the callback is then dropped without a call.
    const km::Handle<HttpClient> client = self ? self->GetHandleAs<HttpClient>() : km::Handle<HttpClient>();
    km::WebRequest req;
    req.url = url;
    if (method == HttpMethod::Post) {
        req.method = km::WebMethod::PostForm;
        // Encoding keeps characters of the JSON from being read as form syntax: a text holding
        // `a&b` goes out as `a%26b`, where a bare `&` would end the field.
        req.body = "data=" + km::PercentEncode(dataJson);
    }
    km::WebRequests::Send(std::move(req), [client, url, cb = std::move(onRespond)](const km::WebResult& r) {
        if (!client.Get()) return;  // requests do not outlive the client
        if (!r.ok) {
            km::Log::Errorf("HttpClient Error: {} by {}", r.error, km::WebRequests::Printable(url));
            if (cb) cb(r.error, false);
            return;
        }
        if (cb) cb(r.body, true);
    });
}

void HttpClient::PostJson(const std::string& uri, const std::string& data,
                          std::function<void(const std::string&)> onRespond) {
    HttpClient* self = instance();
    const km::Handle<HttpClient> client = self ? self->GetHandleAs<HttpClient>() : km::Handle<HttpClient>();
    km::WebRequests::Send({km::WebMethod::Put, uri, data},
                          [client, cb = std::move(onRespond)](const km::WebResult& r) {
                              if (!client.Get()) return;
                              if (!r.ok) {
                                  km::Log::Errorf("HttpClient PostJson Error: {}", r.error);
                                  return;
                              }
                              if (cb) cb(r.body);
                          });
}

std::optional<HttpClient::Envelope> HttpClient::ReadEnvelope(const std::string& json, std::string& why) {
    std::optional<km::json::Json> doc = km::json::ParseText<km::json::Json>(json, why);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        why = "the reply is not a JSON object";
        return std::nullopt;
    }
    Envelope e;
    // A missing or null ecode leaves the default 0, so `{"data":"x"}` counts as a success.
    auto code = doc->find("ecode");
    if (code != doc->end() && !code->is_null()) {
        // Both tests are needed: the first turns down `"1"` and `1.0`, the second an integer that
        // does not fit, such as 3000000000.
        if (!code->is_number_integer() || !km::json::detail::ReadInteger(*code, e.ecode)) {
            why = "the reply's ecode is not a 32-bit integer";
            return std::nullopt;
        }
    }
    // Without "data" the value stays null, which OnJsonRespond accepts for ecode 0 and answers
    // with T{}.
    if (auto d = doc->find("data"); d != doc->end()) e.data = *d;
    return e;
}

// A string loses its JSON quotes, so `"busy"` reaches the caller as busy, while objects, arrays
// and numbers stay JSON text.
std::string HttpClient::TextOf(const km::json::Json& data) {
    if (data.is_string()) return data.get<std::string>();
    if (data.is_null()) return {};
    return km::json::Dump(data);
}

void HttpClient::LogUndecoded(const std::string& why) {
    km::Log::Errorf("HttpClient: the reply could not be decoded: {}", why);
}

}  // namespace corvane
