#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tumbleroo::test {

// An HTTP server on 127.0.0.1 and a free port, serving from its own thread for one test. Routes
// answer GETs by exact path; every request is recorded with its headers. The server lives behind
// this interface so that cpp-httplib is compiled once, in LoopbackServer.cpp.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        bool chunked = false;  // sent without Content-Length
        bool hold = false;     // answered only after Release() (or when the server stops)
    };
    struct Request {
        std::string path;
        std::multimap<std::string, std::string> headers;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;

    int Port() const { return mPort; }
    std::string Url(const std::string& path) const;
    void Route(const std::string& path, Reply reply);
    // Lets held replies go.
    void Release();
    std::vector<Request> Requests() const;
    int RequestCount(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    int mPort = 0;
};

// A loopback port that nothing listens on (bound, then closed again).
int UnusedLoopbackPort();

}  // namespace tumbleroo::test
