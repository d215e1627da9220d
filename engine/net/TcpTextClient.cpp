/*
 * Runs a non-blocking IPv4 socket on its own thread and turns its byte stream into queued lines.
 * Connect starts Run, which waits in poll on both the socket and an eventfd, passes received bytes
 * to Take and then notifies the handler. Receive takes lines from the queue under linesLock_,
 * while Send writes from the caller's thread under sendLock_. Close wakes and joins the thread
 * before it closes the descriptors.
 */
#include "engine/net/TcpTextClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace km {
namespace {

std::string ErrorText(int err) {
    return std::strerror(err);
}

}  // namespace

TcpTextClient::TcpTextClient(std::string host, int port, TcpConnectionHandler* handler)
    : host_(std::move(host)), port_(port), handler_(handler) {}

TcpTextClient::~TcpTextClient() {
    Close();
}

bool TcpTextClient::Connect() {
    in_addr addr{};
    if (!handler_ || port_ < 1 || port_ > 65535 || inet_pton(AF_INET, host_.c_str(), &addr) != 1) {
        Log::Errorf("tcp {}:{}: not a numeric IPv4 end point", host_, port_);
        return false;
    }
    // The exchange lets one caller through, and the flag is not cleared again, so a closed client
    // cannot be restarted.
    if (started_.exchange(true)) {
        Log::Errorf("tcp {}:{}: already started", host_, port_);
        return false;
    }
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this, a = addr.s_addr] { Run(a); });
    return true;
}

void TcpTextClient::Run(unsigned int address) {
    // open_ drops before the handler hears of it, so a Send from the notification answers false.
    // Once Close has begun, the handler is not told.
    auto fail = [this](int err) {
        open_ = false;
        if (!stopping_) handler_->OnException(*this, ErrorText(err));
    };
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        fail(errno);
        return;
    }
    fd_ = fd;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port_));
    sa.sin_addr.s_addr = address;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) {
        fail(errno);
        return;
    }
    // A non-blocking connect is over when the socket turns writable, whether it worked or not;
    // SO_ERROR then tells which.
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wake_, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if (stopping_ || (fds[1].revents & POLLIN)) return;
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) {
        fail(err);
        return;
    }
    // Set before the notification so that OnConnect can already send.
    open_ = true;
    handler_->OnConnect(*this);
    char buf[4096];
    for (;;) {
        fds[0] = {fd, POLLIN, 0};
        fds[1] = {wake_, POLLIN, 0};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            return;
        }
        if (stopping_ || (fds[1].revents & POLLIN)) return;
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            Take(buf, static_cast<size_t>(n));
            // Take has released linesLock_ by now, so the handler can call Receive here without a
            // deadlock.
            handler_->OnData(*this);
        } else if (n == 0) {
            open_ = false;
            if (!stopping_) handler_->OnDisconnect(*this);
            return;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            fail(errno);
            return;
        }
    }
}

// The CR state outlives the call, so "ab\r" followed by "\n" in the next read still gives "ab". A
// CR without LF belongs to the line: "a\rb\r\n" gives "a\rb".
void TcpTextClient::Take(const char* data, size_t size) {
    std::lock_guard lock(linesLock_);
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (sawCr_) {
            sawCr_ = false;
            if (c == '\n') {
                if (!dropping_) lines_.push_back(std::move(partial_));
                partial_.clear();
                dropping_ = false;
                continue;
            }
            if (!dropping_) partial_ += '\r';
        }
        if (c == '\r') {
            sawCr_ = true;
            continue;
        }
        if (!dropping_) partial_ += c;
        // 4096 ordinary bytes are kept; the 4097th empties the line, and dropping_ then skips the
        // rest without logging again.
        if (!dropping_ && partial_.size() > kMaxLine) {
            Log::Errorf("tcp {}:{}: a line over {} bytes was dropped", host_, port_, kMaxLine);
            partial_.clear();
            dropping_ = true;
        }
    }
}

// False can follow a partial write. A full socket buffer is waited on for up to a second at a
// time, with sendLock_ held.
bool TcpTextClient::Send(std::string_view text) {
    std::lock_guard lock(sendLock_);
    if (!open_) return false;
    const int fd = fd_;
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 1000) <= 0) return false;
        } else if (n >= 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> TcpTextClient::Receive() {
    std::lock_guard lock(linesLock_);
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

size_t TcpTextClient::PendingLines() const {
    std::lock_guard lock(linesLock_);
    return lines_.size();
}

void TcpTextClient::Close() {
    if (!started_) return;
    stopping_ = true;
    if (wake_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t w = write(wake_, &one, sizeof one);
    }
    // Join comes before the lock and the close: the thread must not poll a closed descriptor, and
    // sendLock_ keeps the number from being reused under a running Send.
    if (thread_.joinable()) thread_.join();
    {
        std::lock_guard lock(sendLock_);
        open_ = false;
        if (const int fd = fd_.exchange(-1); fd >= 0) close(fd);
    }
    if (wake_ >= 0) close(wake_);
    wake_ = -1;
}

}  // namespace km
