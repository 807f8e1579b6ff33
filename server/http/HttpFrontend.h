#pragma once
// The HTTP side of tumbleroo-server: GET /server/server.json (the configuration document, its bundle
// URLs pointing at this server) and GET /bundle/android/<name> (the bundles). It serves from memory:
// everything is read from the built content at start, so requests never touch the file system.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tumbleroo::server {

struct HttpSettings {
    // The address the clients reach this server by, host or host:port, written into the bundle URLs
    // of server.json (no port: the bound one). Empty: the bound address and port. A requester's Host
    // header is never used: the document would then point wherever the requester says.
    std::string publicHost;
    // A connection must deliver its request line and headers within this time.
    int headerTimeoutMs = 5000;
    // Connections served at once; one more is answered 503 and closed. Each holds a thread, so
    // connections that never finish their headers hold only their own.
    size_t maxConnections = 128;
};

class HttpFrontend {
public:
    explicit HttpFrontend(HttpSettings settings = {});
    ~HttpFrontend();

    // Reads <content>/server/server.json and <content>/bundle/*; false with the reason in error.
    bool LoadContent(const std::filesystem::path& contentDir, std::string& error);
    // Binds and serves on threads of its own; port 0 takes a free port. False when it cannot bind.
    bool Start(const std::string& bind, uint16_t port, std::string& error);
    uint16_t Port() const;
    void Stop();

    // The configuration document as served: its bundle URLs name the published address.
    std::string Config() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace tumbleroo::server
