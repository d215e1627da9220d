#pragma once
// Runs a shell command for the runner's tests and collects its standard output and exit code.

#include <sys/wait.h>

#include <cstdio>
#include <string>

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

}  // namespace apptest
