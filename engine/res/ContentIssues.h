#pragma once
// ContentIssues: how the document loader reports problems. Every problem is one log line
// "<file>: <json path>: <message>" (a warning for a value that is skipped, an error for a
// document that fails to load), and is also handed to the collector when one is set (the
// content checker collects them all). Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace km {

struct ContentIssue {
    std::string file;      // resource path or file name
    std::string jsonPath;  // JSON pointer into the document ("/root/components/0/fields/speed")
    std::string message;
    bool fatal = false;  // the document failed to load
};

class ContentIssues {
public:
    using Collector = std::function<void(const ContentIssue&)>;
    static void Report(std::string_view file, std::string_view jsonPath, std::string message,
                       bool fatal = false);
    // For a problem another module has already logged as one line: only the collector hears it.
    static void Collect(std::string_view file, std::string_view jsonPath, std::string message,
                        bool fatal = true);
    // Replaces the collector (empty: none). Returns the previous one.
    static Collector SetCollector(Collector collector);
    // Log lines off (the collector still receives every issue); the checker prints its own.
    static void SetQuiet(bool quiet);
    static void Reset();
};

}  // namespace km
