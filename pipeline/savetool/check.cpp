// The line savetool prints about a save file's check.
#include <cstdio>

#include "SaveCommands.h"
#include "data/store/SaveCheck.h"

namespace km::savetool {

bool ReportCheck(const char* command, const std::filesystem::path& file, std::string_view bytes) {
    Qel::Data::SaveCheck check(file);
    const std::string name = file.filename().string();
    switch (check.Read()) {
        // Only a check that was read and rejects the bytes gives false, so the player command can
        // still edit a save that has no check file.
        case Qel::Data::SaveCheck::State::Missing:
            std::fprintf(stderr, "savetool %s: %s has no check file\n", command, name.c_str());
            return true;
        // The file named here is the check, not the save; with nothing to compare against, the
        // result stays true.
        case Qel::Data::SaveCheck::State::Damaged:
            std::fprintf(stderr, "savetool %s: %s is damaged\n", command, check.Path().filename().c_str());
            return true;
        case Qel::Data::SaveCheck::State::Present:
            break;
    }
    const bool passes = check.Lists(bytes);
    std::fprintf(stderr, "savetool %s: %s %s its check\n", command, name.c_str(),
                 passes ? "passes" : "fails");
    return passes;
}

}  // namespace km::savetool
