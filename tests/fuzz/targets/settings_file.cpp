// The settings file: any text either reads or leaves no key behind.
#include "../FuzzTarget.h"
#include "engine/platform/SettingsFile.h"

KM_FUZZ_TARGET(settings_file) {
    km::SettingsFile::Set("net.gmsHost", "left over");
    if (!km::SettingsFile::Parse(km::fuzz::Text(input)))
        FUZZ_CHECK(km::SettingsFile::Get("net.gmsHost").empty());
    km::SettingsFile::Reset();
}
