/*
 * Loads the configuration document and the bundles into memory and answers requests from there
 * through an HttpListener. LoadContent comes first, then Start, which fills in the published
 * address and begins serving. From then on the connection threads read config and bundles without
 * a lock, so neither may change before Stop.
 */
#include "server/http/HttpFrontend.h"

#include "server/http/HttpListener.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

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

}  // namespace

struct HttpFrontend::Impl {
    // The handler captures this, so an Impl must stay at one address for as long as the listener
    // lives.
    explicit Impl(HttpSettings s)
        : settings(std::move(s)),
          server(settings.headerTimeoutMs, settings.maxConnections,
                 [this](const std::string& path) { return Answer(path); }) {}
    HttpReply Answer(const std::string& path) const;

    // Declared before server, whose initializer reads it.
    HttpSettings settings;
    HttpListener server;
    std::string config;  // with the placeholder until Start fills in the published address
    std::map<std::string, std::string> bundles;
    int port = 0;
};

HttpFrontend::HttpFrontend(HttpSettings settings) : mImpl(std::make_unique<Impl>(std::move(settings))) {}
HttpFrontend::~HttpFrontend() {
    // Ends the connection threads while the data they read still exists: members go in reverse
    // order, so bundles and config would be destroyed before server.
    Stop();
}

bool HttpFrontend::LoadContent(const std::filesystem::path& contentDir, std::string& error) {
    if (!ReadAll(contentDir / "server" / "server.json", mImpl->config)) {
        error =
            (contentDir / "server" / "server.json").string() + ": cannot be read (build the content first)";
        return false;
    }
    std::error_code ec;
    // With ec, a directory that cannot be opened gives an empty loop, which is reported below as
    // no bundles.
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

std::string HttpFrontend::Config() const {
    return mImpl->config;
}

HttpReply HttpFrontend::Impl::Answer(const std::string& path) const {
    if (path == "/server/server.json") return {200, "application/json", config};
    const std::string bundlePrefix = "/bundle/android/";
    // Searching back from position 0 can match only at the start, so this is a prefix test. The
    // rest must equal the name of a loaded file; a path with further slashes finds nothing and
    // gets 404.
    if (path.rfind(bundlePrefix, 0) == 0) {
        auto it = bundles.find(path.substr(bundlePrefix.size()));
        if (it != bundles.end()) return {200, "application/octet-stream", it->second};
    }
    return {404, {}, {}};
}

// The published address goes into the document before the first connection is taken.
bool HttpFrontend::Start(const std::string& bind, uint16_t port, std::string& error) {
    Impl& impl = *mImpl;
    if (!impl.server.Bind(bind, port, error)) return false;
    impl.port = impl.server.Port();
    std::string host = impl.settings.publicHost.empty() ? bind : impl.settings.publicHost;
    // With port 8080 bound, a publicHost of "games" becomes "games:8080", while "games:9000" stays
    // as it is.
    if (impl.settings.publicHost.empty() || host.find(':') == std::string::npos)
        host += ":" + std::to_string(impl.port);
    const std::string placeholder = kHostPlaceholder;
    // The search goes on after the inserted host, so the inserted text is never searched itself
    // and the loop ends.
    for (size_t at = impl.config.find(placeholder); at != std::string::npos;
         at = impl.config.find(placeholder, at + host.size()))
        impl.config.replace(at, placeholder.size(), host);
    impl.server.Run();
    return true;
}

uint16_t HttpFrontend::Port() const {
    return static_cast<uint16_t>(std::max(mImpl->port, 0));
}

void HttpFrontend::Stop() {
    if (mImpl) mImpl->server.Stop();
}

}  // namespace tumbleroo::server
