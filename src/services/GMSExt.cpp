/*
 * Turns game events into "analytics" trace records, all passing through LogEvent, which drops them
 * in the editor.
 */
#include "services/GMSExt.h"

#include <string>

#include "engine/core/Trace.h"
#include "engine/platform/Application.h"

void GMSExt::LogEvent(std::string_view event, std::string_view details) {
    if (km::Application::IsEditor()) return;
    km::Trace::Emit("analytics", event, details);
}

void GMSExt::LogFirstLogin(GMS&) {
    LogEvent(kFirstLogin);
}

void GMSExt::LogLevel(int32_t levelIndex) {
    LogEvent("LEVEL", std::to_string(levelIndex));
}

void GMSExt::OnFirstOpenTalentEnoughPoint() {
    LogEvent(kFirstOpenTalentEnoughPoint);
}

void GMSExt::LogWeaponUse(int32_t weaponId) {
    // The id travels as text in the details, so weapon 61 is sent as "WEAPON_ID=61".
    LogEvent(kWeaponUse, "WEAPON_ID=" + std::to_string(weaponId));
}
