#pragma once
// Reads back what reached the local SDK: its journal file, a line per call or event, as text.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localsdk/LocalSdk.h"

namespace sdktest {

class SdkJournal {
public:
    // The journal lines written since the last call: "method args" or "name k=v ..." (keys sorted,
    // the SDK's map being unordered).
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        std::ifstream in(localsdk::LocalSdk::JournalFile());
        std::string line;
        for (size_t n = 0; std::getline(in, line); ++n) {
            if (n < read_) continue;
            const auto j = nlohmann::json::parse(line);
            std::string text;
            if (j.contains("name")) {
                text = j["name"].get<std::string>();
                std::vector<std::string> params;
                for (const auto& [k, v] : j["params"].items())
                    params.push_back(k + "=" + v.get<std::string>());
                std::sort(params.begin(), params.end());
                for (const std::string& p : params)
                    text += " " + p;
            } else {
                text = j["method"].get<std::string>();
                for (const auto& a : j["args"])
                    text += " " + (a.is_string() ? a.get<std::string>() : a.dump());
            }
            out.push_back(text);
        }
        read_ += out.size();
        return out;
    }
    void Skip() { Take(); }

private:
    size_t read_ = 0;
};

}  // namespace sdktest
