#pragma once
// DecryptConfig: dumps one configuration archive to text (scene "ConfigDumpTest"). When it
// starts it reads "2.res" from the application's data folder (km::Paths::DataFolder) with the
// pass phrase `tools.archivePassphrase` of the settings file, and writes "config.txt" into the
// same folder: one "<name>\t<text>\n" per entry in the archive's order, UTF-8 without a
// byte-order mark. An entry's text is decoded as UTF-8 unless a leading byte-order mark says
// otherwise; a text with line breaks is copied as it stands.
//
// Without a pass phrase, or when the archive cannot be read (missing, wrong pass phrase, damaged,
// two entries with one name), one error line names the cause and "config.txt" is neither written
// nor replaced. The file is replaced through the atomic writer. The pass phrase is never logged.

#include <string>

#include "engine/scene/Component.h"

class DecryptConfig : public km::Component {
public:
    static constexpr const char* kArchive = "2.res";
    static constexpr const char* kDump = "config.txt";
    static constexpr const char* kPassphraseKey = "tools.archivePassphrase";

    void Start() override;
    // True when the dump was written.
    bool DecryptThornvaleConfig();
};
