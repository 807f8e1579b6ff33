#pragma once
// The HTTP side of tumbleroo-server: GET /server/server.json (the configuration document, its bundle
// URLs pointing at this server) and GET /bundle/android/<name> (the bundles). It serves from memory:
// everything is read from the built content at start, so requests never touch the file system.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tumbleroo::server {

class HttpFrontend {
public:
    HttpFrontend();
    ~HttpFrontend();

    // Reads <content>/server/server.json and <content>/bundle/*; false with the reason in error.
    bool LoadContent(const std::filesystem::path& contentDir, std::string& error);
    // Binds and serves on a thread of its own; port 0 takes a free port. False when it cannot bind.
    bool Start(const std::string& bind, uint16_t port, std::string& error);
    uint16_t Port() const;
    void Stop();

    // The configuration document as served to a client that reached us as host ("127.0.0.1:8080").
    std::string ConfigFor(const std::string& host) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace tumbleroo::server
