// savetool: prints and edits the game's save files in a persistent folder.
#include <cstdio>
#include <string>
#include <vector>

#include "SaveCommands.h"

namespace km::savetool {
// The local static is built on the first call, so static RegisterSaveCommand objects can add to it
// whatever order their files initialise in.
std::vector<SaveCommand>& SaveCommands() {
    static std::vector<SaveCommand> commands;
    return commands;
}
}  // namespace km::savetool

int main(int argc, char** argv) {
    using km::savetool::SaveCommands;
    auto usage = [] {
        std::fprintf(stderr, "usage: savetool COMMAND DIR [options]\n");
        for (auto& c : SaveCommands()) std::fprintf(stderr, "  %s\n", c.usage.c_str());
    };
    if (argc < 2 || std::string(argv[1]) == "--help") {
        usage();
        return argc < 2 ? 2 : 0;
    }
    // Drops the program and command names: "savetool player DIR" leaves {DIR}, and "savetool
    // player" an empty list the command must handle.
    std::vector<std::string> args(argv + 2, argv + argc);
    for (auto& c : SaveCommands())
        if (c.name == argv[1]) return c.run(args);
    std::fprintf(stderr, "savetool: unknown command '%s'\n", argv[1]);
    usage();
    return 2;
}
