#pragma once
// A small HTTP/1.1 server for GET requests of static documents, with the limits a server reachable
// by anyone needs: a deadline for a request's line and headers, a cap on the connections served at
// once (one more is answered 503), one request per connection. Each connection is served on a
// thread of its own, so connections that never finish their headers hold only their own thread
// until the deadline and never the ones others need.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tumbleroo::server {

struct HttpReply {
    int status = 404;
    std::string contentType;
    std::string body;
};

class HttpListener {
public:
    // Answers the path of a GET request (without its query). Called on the connection's thread.
    using Handler = std::function<HttpReply(const std::string& path)>;

    HttpListener(int headerTimeoutMs, size_t maxConnections, Handler handler);
    ~HttpListener();

    // Binds and listens; port 0 takes a free port. False with the reason in error. Connections wait
    // in the backlog until Run.
    bool Bind(const std::string& bind, uint16_t port, std::string& error);
    // Accepts on a thread of its own until Stop.
    void Run();
    uint16_t Port() const { return mPort; }
    // Stops accepting, cuts the connections still waiting for their headers, waits for the rest.
    void Stop();

private:
    void AcceptLoop();
    void Serve(int sock);

    int mHeaderTimeoutMs;
    size_t mMaxConnections;
    Handler mHandler;
    int mListen = -1;
    int mWake[2] = {-1, -1};  // written on Stop to end the accept loop and the header waits
    uint16_t mPort = 0;
    std::thread mAcceptor;
    std::mutex mMutex;
    std::condition_variable mIdle;
    size_t mOpen = 0;
};

}  // namespace tumbleroo::server
