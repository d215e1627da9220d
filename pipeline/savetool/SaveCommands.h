#pragma once
// savetool's sub-commands: each file of the tool registers one with a static RegisterSaveCommand.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace km::savetool {

struct SaveCommand {
    std::string name;   // first argument: "usr", "player", "prefs", ...
    std::string usage;  // one line, shown by --help
    // Receives the arguments after the sub-command's name. Returns the exit code
    // (0 success, 1 a bad or unreadable file, 2 a wrong argument).
    int (*run)(const std::vector<std::string>& args);
};

std::vector<SaveCommand>& SaveCommands();

// One line on stderr saying whether `bytes`, the content of `file`, passes the check kept beside
// it ("savetool <command>: usr.bin passes its check"). False when it fails the check.
bool ReportCheck(const char* command, const std::filesystem::path& file, std::string_view bytes);

struct RegisterSaveCommand {
    explicit RegisterSaveCommand(SaveCommand command) { SaveCommands().push_back(std::move(command)); }
};

}  // namespace km::savetool
