/*
 * Runs a small HTTP server inside the test process. The constructor binds a port, starts a thread
 * that listens and returns once the loop is up; from then on handlers run on the server's threads
 * while the test calls Route, Release and Requests from its own. Both sides meet in Impl, whose
 * mutex guards the routes, the recorded requests and the release flag. Held replies wait on a
 * condition variable until Release, which the destructor also calls before it stops and joins.
 */
#include "tests/engine/platform/http/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

namespace tumbleroo::test {

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopped{false};
    mutable std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    std::map<std::string, Reply> routes;
    std::vector<Request> requests;

    // Records the request before looking up its route, so requests that end in 404 or are still
    // held are counted too.
    void Serve(const httplib::Request& request, httplib::Response& response) {
        Reply reply;
        {
            std::unique_lock lock(mutex);
            Request seen{request.path, {}};
            // The copy goes into a plain multimap, so tests must look headers up with the exact
            // spelling that was sent.
            for (const auto& [name, value] : request.headers) seen.headers.emplace(name, value);
            requests.push_back(std::move(seen));
            auto it = routes.find(request.path);
            if (it == routes.end()) {
                response.status = 404;
                response.set_content("no route", "text/plain");
                return;
            }
            // Copied so that the reply can be sent without the lock and is not affected by a later
            // Route for the same path.
            reply = it->second;
            // Waiting gives up the mutex, so other requests and the test's own calls go on
            // meanwhile. Once released, later held routes answer at once.
            if (reply.hold) released.wait(lock, [&] { return isReleased; });
        }
        response.status = reply.status;
        if (!reply.chunked) {
            response.set_content(reply.body, reply.contentType);
            return;
        }
        // The provider runs after Serve has returned, so it shares ownership of the body instead
        // of pointing into the local reply.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        response.set_chunked_content_provider(
            reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
                if (offset < body->size()) {
                    // A body of 100000 bytes goes out as six pieces of 16384 and one of 1696; the
                    // next call finds the offset at the end and finishes.
                    size_t n = std::min<size_t>(16384, body->size() - offset);
                    sink.write(body->data() + offset, n);
                } else {
                    sink.done();
                }
                return true;
            });
    }
};

LoopbackServer::LoopbackServer() : mImpl(std::make_unique<Impl>()) {
    // One request per connection: a client's idle kept-alive connection would otherwise hold the
    // server's stop for its keep-alive time.
    mImpl->server.set_keep_alive_max_count(1);
    // One handler takes all GET paths and looks the route up per request, so routes can be added
    // while the server runs.
    mImpl->server.Get(".*",
                      [impl = mImpl.get()](const httplib::Request& request, httplib::Response& response) {
                          impl->Serve(request, response);
                      });
    mPort = mImpl->server.bind_to_any_port("127.0.0.1");
    if (mPort <= 0) throw std::runtime_error("LoopbackServer: could not bind 127.0.0.1");
    mImpl->thread = std::thread([impl = mImpl.get()] {
        impl->server.listen_after_bind();
        // Ends the constructor's wait if listening returns before the loop was ever seen running.
        impl->stopped = true;
    });
    // httplib's stop() does nothing before the server loop runs, so a test that ends at once would
    // leave the thread listening for ever: start only counts once the loop is up.
    while (!mImpl->server.is_running() && !mImpl->stopped)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    // Must come before stop and join: a handler still waiting on a held reply would keep the
    // server's thread from ending.
    Release();
    mImpl->server.stop();
    mImpl->thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

void LoopbackServer::Route(const std::string& path, Reply reply) {
    std::lock_guard lock(mImpl->mutex);
    mImpl->routes[path] = std::move(reply);
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mImpl->mutex);
        // Set under the mutex so that a handler between testing the flag and going to sleep cannot
        // miss the wake-up. Nothing resets it.
        mImpl->isReleased = true;
    }
    mImpl->released.notify_all();
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
    std::lock_guard lock(mImpl->mutex);
    return mImpl->requests;
}

int LoopbackServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mImpl->mutex);
    return static_cast<int>(std::count_if(mImpl->requests.begin(), mImpl->requests.end(),
                                          [&](const Request& r) { return r.path == path; }));
}

int UnusedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("UnusedLoopbackPort: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("UnusedLoopbackPort: bind failed");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace tumbleroo::test
