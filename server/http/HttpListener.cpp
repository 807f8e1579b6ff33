/*
 * Accepts connections on one thread and serves those within the limit on detached threads, which
 * read one request head, ask the handler, reply and close. Bind must succeed before Run. The byte
 * that Stop writes to the mWake pipe is never read, so the pipe stays readable and ends the accept
 * loop and the header waits alike. mOpen, guarded by mMutex, counts the connection threads, both
 * for the limit and for Stop to wait on.
 */
#include "server/http/HttpListener.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string_view>

namespace tumbleroo::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxHeaderBytes = 8192;
// Limits how long a single send may block, not the whole reply.
constexpr int kSendTimeoutSec = 30;
constexpr int kLingerMs = 1000;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
    }
    return "Error";
}

std::string Head(const HttpReply& r) {
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
    if (!r.contentType.empty()) head += "Content-Type: " + r.contentType + "\r\n";
    // The length lets the client tell a complete body from one cut short.
    head += "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n";
    return head;
}

bool SendAll(int sock, std::string_view data) {
    while (!data.empty()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that has
        // gone into an error return; without it SIGPIPE would by default end the process.
        const ssize_t n = ::send(sock, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Waits until sock is readable; false at the deadline or when the listener stops.
bool Readable(int sock, int wake, Clock::time_point deadline) {
    for (;;) {
        // Worked out afresh each round, so an interrupted poll does not extend the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p[2] = {{sock, POLLIN, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(p, 2, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        // The wake pipe wins even when sock has data too. A hang-up or error on sock counts as
        // readable, and the recv that follows reports it.
        if (ready <= 0 || (p[1].revents & POLLIN)) return false;
        return true;
    }
}

// Ends a connection so that the reply is not lost to a reset: our side first, then whatever the
// peer still sends is read away for a moment.
void Close(int sock, int wake) {
    ::shutdown(sock, SHUT_WR);
    char sink[1024];
    // One limit for the whole drain, however often the peer sends; it ends sooner when the peer
    // closes or the listener stops.
    const auto until = Clock::now() + std::chrono::milliseconds(kLingerMs);
    while (Readable(sock, wake, until) && ::recv(sock, sink, sizeof sink, 0) > 0) {
    }
    ::close(sock);
}

// The request line's method and target ("GET /a?b HTTP/1.1"), or false when it is not one.
bool RequestLine(std::string_view head, std::string& method, std::string& target) {
    const std::string_view line = head.substr(0, head.find("\r\n"));
    const size_t a = line.find(' ');
    // In "GET /a?b HTTP/1.1" a is 3 and b is 8, which gives the method GET and the target /a?b.
    // Without a first space there is no second search, since npos + 1 would wrap to 0.
    const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || line.substr(b + 1).substr(0, 5) != "HTTP/") return false;
    method = line.substr(0, a);
    target = line.substr(a + 1, b - a - 1);
    return !method.empty() && !target.empty() && target.front() == '/';
}

}  // namespace

HttpListener::HttpListener(int headerTimeoutMs, size_t maxConnections, Handler handler)
    : mHeaderTimeoutMs(headerTimeoutMs), mMaxConnections(maxConnections), mHandler(std::move(handler)) {}

HttpListener::~HttpListener() {
    Stop();
}

bool HttpListener::Bind(const std::string& bind, uint16_t port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(bind.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        error = "HTTP: cannot resolve " + bind;
        return false;
    }
    mListen = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    const int one = 1;
    const bool ok = mListen >= 0 && ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
                    ::bind(mListen, found->ai_addr, found->ai_addrlen) == 0 && ::listen(mListen, 128) == 0;
    ::freeaddrinfo(found);
    sockaddr_storage local{};
    socklen_t len = sizeof local;
    // The pipe is made last, so a failure at any step leaves only the socket to close. getsockname
    // reads back the port the system chose when port was 0.
    if (!ok || ::getsockname(mListen, reinterpret_cast<sockaddr*>(&local), &len) != 0 ||
        ::pipe2(mWake, O_CLOEXEC) != 0) {
        error = "HTTP: cannot bind " + bind + ":" + std::to_string(port) + ": " + std::strerror(errno);
        if (mListen >= 0) ::close(mListen);
        mListen = -1;
        return false;
    }
    mPort = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    return true;
}

void HttpListener::Run() {
    mAcceptor = std::thread([this] { AcceptLoop(); });
}

void HttpListener::Stop() {
    // Nothing is bound, or an earlier Stop has already finished.
    if (mListen < 0) return;
    [[maybe_unused]] const ssize_t woke = ::write(mWake[1], "x", 1);
    // The order matters: once the acceptor has ended no new connection can be counted, so mOpen
    // can only fall. The pipe is closed last because connection threads poll it until they finish.
    if (mAcceptor.joinable()) mAcceptor.join();
    ::close(mListen);
    mListen = -1;
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [this] { return mOpen == 0; });
    lock.unlock();
    ::close(mWake[0]);
    ::close(mWake[1]);
}

void HttpListener::AcceptLoop() {
    for (;;) {
        pollfd p[2] = {{mListen, POLLIN, 0}, {mWake[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR) return;
        // Tested before the listening socket, so a stop is not put off by waiting connections.
        if (p[1].revents & POLLIN) return;
        if (!(p[0].revents & POLLIN)) continue;
        const int sock = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (sock < 0) continue;
        std::lock_guard lock(mMutex);
        if (mOpen >= mMaxConnections) {
            SendAll(sock, Head({503, {}, {}}));
            ::close(sock);
            continue;
        }
        // Counted before the thread starts, so Stop cannot overlook a connection that has yet to
        // run.
        ++mOpen;
        std::thread([this, sock] {
            Serve(sock);
            // Held through the notification: Stop cannot see the count reach zero, and let the
            // listener be destroyed, while mIdle is still in use here.
            std::lock_guard done(mMutex);
            --mOpen;
            mIdle.notify_all();
        }).detach();
    }
}

void HttpListener::Serve(int sock) {
    const timeval sendTimeout{kSendTimeoutSec, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    // One deadline for the whole head, so a client that sends a byte at a time gains nothing by
    // it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(mHeaderTimeoutMs);
    std::string head;
    char buf[2048];
    while (head.find("\r\n\r\n") == std::string::npos) {
        // Checked before each read: with exactly 8192 bytes one more read is allowed, so head can
        // reach 8192 + 2048 = 10240 bytes.
        if (head.size() > kMaxHeaderBytes) {
            SendAll(sock, Head({431, {}, {}}));
            return Close(sock, mWake[0]);
        }
        if (!Readable(sock, mWake[0], deadline)) return (void)::close(sock);
        const ssize_t n = ::recv(sock, buf, sizeof buf, 0);
        if (n <= 0) return (void)::close(sock);
        head.append(buf, static_cast<size_t>(n));
    }
    std::string method, target;
    HttpReply reply;
    // The handler sees the target up to the question mark, so /a?b is asked for as /a; without
    // one, find returns npos and substr keeps it all.
    if (!RequestLine(head, method, target))
        reply.status = 400;
    else if (method != "GET")
        reply.status = 405;
    else
        reply = mHandler(target.substr(0, target.find('?')));
    if (SendAll(sock, Head(reply))) SendAll(sock, reply.body);
    Close(sock, mWake[0]);
}

}  // namespace tumbleroo::server
