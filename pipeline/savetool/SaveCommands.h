#pragma once
// savetool's sub-commands: each file of the tool registers one with a static RegisterSaveCommand.

#include <string>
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

struct RegisterSaveCommand {
    explicit RegisterSaveCommand(SaveCommand command) { SaveCommands().push_back(std::move(command)); }
};

}  // namespace km::savetool
