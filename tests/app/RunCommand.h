#pragma once
// Runs a shell command for the runner's tests and collects its standard output and exit code.

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

struct CommandResult {
    int code = -1;
    std::string out;
};

// Standard error goes to `errTarget` (a file, or /dev/null).
inline CommandResult RunCommand(const std::string& cmd, const std::string& errTarget = "/dev/null") {
    CommandResult r;
    FILE* p = popen((cmd + " 2>" + errTarget).c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The same, returning the output and setting `code`.
inline std::string RunCommand(const std::string& cmd, int& code) {
    CommandResult r = RunCommand(cmd);
    code = r.code;
    return r.out;
}

// The save tool, and the game run over the folder `persist` with further options `extra`.
inline std::string SavetoolCommand() {
    return std::string(KM_BINARY_DIR) + "/bin/savetool";
}
inline std::string GameCommand(const std::string& persist, const std::string& extra) {
    return std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist + extra;
}

// Makes the folder `persist` and runs the game's first start over it (3 s); true when it ends
// with exit code 0.
inline bool StartOnce(const std::string& persist) {
    std::filesystem::create_directories(persist);
    int code = -1;
    RunCommand(GameCommand(persist, " --seconds 3"), code);
    return code == 0;
}

// The position of `line` in `lines` from `from` on; lines.size() when it is not there.
inline size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                              lines.end(), line);
    return static_cast<size_t>(it - lines.begin());
}

// The trace lines of a run's output without their frame numbers ("f<frame> " dropped).
inline std::vector<std::string> TraceEvents(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.size() > 1 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1])))
            lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// Creates `dir` and sets its best level to `level` with the save tool (the run then starts on
// level + 1); false when the tool fails.
inline bool FolderAtLevel(const std::string& dir, int level) {
    std::filesystem::create_directories(dir);
    int code = -1;
    RunCommand(
        std::string(KM_BINARY_DIR) + "/bin/savetool usr " + dir + " --set level=" + std::to_string(level),
        code);
    return code == 0;
}

}  // namespace apptest
