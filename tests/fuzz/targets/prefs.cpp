// The preference file: any file the store accepts survives being written and read back.
#include <fstream>

#include "../FuzzTarget.h"
#include "engine/prefs/Preferences.h"

// Puts the input on disk, reads it into one store, writes that store over the file and compares a
// second read with the first.
KM_FUZZ_TARGET(prefs) {
    const auto file = km::fuzz::EmptyFolder() / "prefs.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    km::Preferences::Store first;
    std::string why;
    if (!km::Preferences::ReadFile(file, first, why)) {
        FUZZ_CHECK(!why.empty() && first.empty());
        return;
    }
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadFile opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << km::Preferences::Serialize(first);
    km::Preferences::Store second;
    FUZZ_CHECK(km::Preferences::ReadFile(file, second, why));
    FUZZ_CHECK(second == first);
}
