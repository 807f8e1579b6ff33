#include "server/http/HttpFrontend.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace tumbleroo::server {
namespace {

constexpr const char* kHostPlaceholder = "{host}";

bool ReadAll(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The Host header comes from the client; only a plain host[:port] is echoed into the document.
bool PlainHost(const std::string& host) {
    return !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == ':' || c == '-' || c == '[' || c == ']';
    });
}

}  // namespace

struct HttpFrontend::Impl {
    httplib::Server server;
    std::thread thread;
    std::string config;  // with the placeholder
    std::map<std::string, std::string> bundles;
    std::string defaultHost;
    int port = 0;
};

HttpFrontend::HttpFrontend() : mImpl(std::make_unique<Impl>()) {}
HttpFrontend::~HttpFrontend() {
    Stop();
}

bool HttpFrontend::LoadContent(const std::filesystem::path& contentDir, std::string& error) {
    if (!ReadAll(contentDir / "server" / "server.json", mImpl->config)) {
        error =
            (contentDir / "server" / "server.json").string() + ": cannot be read (build the content first)";
        return false;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "bundle", ec)) {
        if (!entry.is_regular_file()) continue;
        std::string bytes;
        if (ReadAll(entry.path(), bytes)) mImpl->bundles[entry.path().filename().string()] = std::move(bytes);
    }
    if (mImpl->bundles.empty()) {
        error = (contentDir / "bundle").string() + ": no bundles";
        return false;
    }
    return true;
}

std::string HttpFrontend::ConfigFor(const std::string& host) const {
    std::string out = mImpl->config;
    const std::string placeholder = kHostPlaceholder;
    for (size_t at = out.find(placeholder); at != std::string::npos;
         at = out.find(placeholder, at + host.size()))
        out.replace(at, placeholder.size(), host);
    return out;
}

bool HttpFrontend::Start(const std::string& bind, uint16_t port, std::string& error) {
    Impl& impl = *mImpl;
    impl.server.Get("/server/server.json", [this](const httplib::Request& req, httplib::Response& res) {
        std::string host = req.get_header_value("Host");
        if (!PlainHost(host)) host = mImpl->defaultHost;
        res.set_content(ConfigFor(host), "application/json");
    });
    impl.server.Get(R"(/bundle/android/([A-Za-z0-9_.-]+))",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        auto it = mImpl->bundles.find(req.matches[1].str());
                        if (it == mImpl->bundles.end()) {
                            res.status = 404;
                            return;
                        }
                        res.set_content(it->second, "application/octet-stream");
                    });
    impl.port =
        port == 0 ? impl.server.bind_to_any_port(bind) : (impl.server.bind_to_port(bind, port) ? port : -1);
    if (impl.port <= 0) {
        error = "HTTP: cannot bind " + bind + ":" + std::to_string(port);
        return false;
    }
    impl.defaultHost = bind + ":" + std::to_string(impl.port);
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    return true;
}

uint16_t HttpFrontend::Port() const {
    return static_cast<uint16_t>(std::max(mImpl->port, 0));
}

void HttpFrontend::Stop() {
    if (!mImpl) return;
    mImpl->server.stop();
    if (mImpl->thread.joinable()) mImpl->thread.join();
}

}  // namespace tumbleroo::server
