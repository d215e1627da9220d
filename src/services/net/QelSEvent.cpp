/*
 * Builds a login or tick record from the user id, application version and current time, wraps it
 * as JSON and sends it. Both public calls take the same path through Entity, Report and Send and
 * differ in the event name alone.
 */
#include "services/net/QelSEvent.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsFile.h"
#include "frame/util/CorvaneUtils.h"
#include "services/net/GMS.h"
#include "services/net/HttpClient.h"

std::string QelSEvent::URI() {
    return km::SettingsFile::Get("net.eventUri");
}

QelSEventLoginEntity QelSEvent::Entity(const char* name) {
    QelSEventLoginEntity e;
    e.name = name;
    GMS::instance();  // the user id belongs to the game-service client
    e.uid = GMS::UID();
    e.uid_field = "cuid";
    e.app_name = "Kestrelmark";
    e.phone_platform = PHONE_PLATFORM;
    e.version = km::Application::Version();
    e.created = corvane::Utils::timestamp();
    return e;
}

void QelSEvent::LogLogin() {
    Report(Entity("login"));
}

void QelSEvent::LogTickEvent() {
    Report(Entity("tick"));
}

void QelSEvent::Send(const std::string& body) {
    // The one-argument lambda selects the Post overload that sends the body raw; a (text, ok)
    // lambda would select the form version.
    corvane::HttpClient::Post(URI(), body, [](const std::string& reply) {
        if (reply == "1")
            km::Log::Info("QelSEvent Report success");
        else
            km::Log::Error("QelSEvent Report error: " + reply);
    });
}
