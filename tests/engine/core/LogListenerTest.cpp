// The log-message event: several listeners, every level, and a listener that logs itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

class LogListenerTest : public EngineTest {};

TEST_F(LogListenerTest, EveryLineReachesEachListenerInOrderUntilRemoved) {
    std::vector<std::string> a, b;
    const int ia = Log::AddListener([&](LogLevel l, std::string_view m) {
        a.push_back(std::string(LogLevelName(l)) + " " + std::string(m));
    });
    Log::AddListener([&](LogLevel, std::string_view m) {
        b.emplace_back(m);
        if (m == "warn") Log::Info("from listener");  // no deadlock
    });
    EXPECT_EQ(Log::AddListener({}), 0);
    Log::Debug("dbg");  // below the minimum level: still handed out
    Log::Warning("warn");
    Log::RemoveListener(ia);
    Log::Error("err");
    EXPECT_EQ(a, (std::vector<std::string>{"debug dbg", "warning warn", "info from listener"}));
    EXPECT_EQ(b, (std::vector<std::string>{"dbg", "warn", "from listener", "err"}));
}

}  // namespace
}  // namespace km::test
