#pragma once
// QelSEvent: reports a login or a periodic tick to the event-collection service, one JSON
// document {"event": record} sent with the web client's JSON PUT to URI() (the setting
// "net.eventUri", empty by default: the report then fails at once). A reply of exactly "1" logs
// "QelSEvent Report success", any other "QelSEvent Report error: <reply>"; a failed transfer is
// logged by the web client only. Reports are never retried or stored. Nothing in the game's flow
// sends one. Main thread only.

#include <cstdint>
#include <string>

#include "engine/json/JsonRecord.h"

// A login or tick event; written with its keys in this order.
struct QelSEventLoginEntity {
    std::string name;
    std::string uid;
    std::string uid_field;
    std::string app_name;
    std::string phone_platform;
    std::string version;
    int32_t created = 0;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("uid", uid);
        v("uid_field", uid_field);
        v("app_name", app_name);
        v("phone_platform", phone_platform);
        v("version", version);
        v("created", created);
    }
};

class QelSEvent {
public:
    static constexpr const char* PHONE_PLATFORM = "android";
    static std::string URI();

    static void LogLogin();
    static void LogTickEvent();

    template <class E>
    static std::string Evt2Json(const E& evt) {
        return "{\"event\":" + km::json::Write(evt) + "}";
    }
    template <class E>
    static void Report(const E& evt) {
        Send(Evt2Json(evt));
    }

private:
    static void Send(const std::string& body);
    static QelSEventLoginEntity Entity(const char* name);
};
