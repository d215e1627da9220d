// Blocking POSTs without a web server: refused addresses, a server that never answers (short
// time-out) and a closed port, each sorted into the phase that failed.
#include "engine/net/BlockingHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

// A socket on 127.0.0.1 that listens but never accepts: the kernel completes connections and
// takes small requests, and no reply ever comes. Closed (a refused port) after Close().
class SilentPort {
public:
    // The address is zeroed, so bind gets port 0 and the kernel picks a free port, which
    // getsockname then reads back. If a call fails, port_ stays 0, so a test checks Port() before
    // it relies on the URL.
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { Close(); }
    // Can run twice: fd_ becomes -1, so the destructor does nothing after an explicit Close().
    // port_ is kept, so Url() still names the port that now refuses.
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    // The query is there for the trace check: "secret" must not turn up in a traced line.
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/p?secret=1"; }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class BlockingHttpTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Keeps what follows the first space, dropping the line's leading word. With no space,
        // npos + 1 wraps to 0 and the line is kept whole.
        Trace::Enable(
            [this](std::string_view line) { trace_.emplace_back(line.substr(line.find(' ') + 1)); });
    }
    std::vector<std::string> trace_;
};

TEST_F(BlockingHttpTest, RefusedAddressesMakeNoConnection) {
    // The order matters below: trace_[0] is matched against the first case.
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.test/x?k=v", "refused: plain http outside loopback"},
        {"ftp://127.0.0.1/x", "refused: scheme ftp"},
        {"/x", "refused: no host"},
    };
    for (const auto& [url, why] : cases) {
        const BlockingReply r = BlockingHttp::Post({url, "ua", std::string("a=1"), 200});
        EXPECT_EQ(r.fault, BlockingFault::Refused) << url;
        EXPECT_EQ(r.error, why);
    }
    ASSERT_EQ(trace_.size(), 3u);
    // A refused URL is traced too, with the default port 80 filled in and the query cut: /x?k=v is
    // shown as /x.
    EXPECT_EQ(trace_[0], "net POST http://example.test:80/x refused: plain http outside loopback");
}

TEST_F(BlockingHttpTest, FailuresAreSortedByThePhaseThatFailed) {
    SilentPort silent;
    ASSERT_GT(silent.Port(), 0);
    const auto start = std::chrono::steady_clock::now();
    const BlockingReply quiet = BlockingHttp::Post({silent.Url(), "ua", std::string("a=1"), 300});
    // The time-out is 300 ms; three seconds leaves slack for a slow machine yet still catches a
    // call that hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "bounded by the time-out";
    EXPECT_EQ(quiet.fault, BlockingFault::Response) << quiet.error << ": the body went out, no reply came";
    EXPECT_EQ(quiet.status, 0);

    silent.Close();
    // The same closed port gives two faults. With a body the failure shows while sending; without
    // one it first shows when the reply is awaited.
    const BlockingReply withBody = BlockingHttp::Post({silent.Url(), "ua", std::string("a=1"), 300});
    EXPECT_EQ(withBody.fault, BlockingFault::Send) << withBody.error;
    const BlockingReply withoutBody = BlockingHttp::Post({silent.Url(), "ua", std::nullopt, 300});
    EXPECT_EQ(withoutBody.fault, BlockingFault::Response) << withoutBody.error;
    EXPECT_FALSE(withoutBody.error.empty());

    ASSERT_EQ(trace_.size(), 3u);
    for (const std::string& line : trace_) {
        // The space after /p is part of the check: the path must end there, with no query behind
        // it.
        EXPECT_TRUE(line.starts_with("net POST http://127.0.0.1:" + std::to_string(silent.Port()) + "/p "))
            << line;
        EXPECT_EQ(line.find("secret"), std::string::npos);
    }
}

}  // namespace
}  // namespace km::test
