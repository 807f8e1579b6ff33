// [server][http] Hostile HTTP peers: a forged Host header, connections that never finish their
// headers, more connections than the cap. The document names the configured address, and
// well-behaved requests keep being served.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "server/http/HttpFrontend.h"
#include "tests/support/TempDir.h"

namespace tumbleroo::test {
namespace {

// Each test calls Start with its own settings. Sockets opened by Stall stay in stalled, so they
// remain open until the test or TearDown closes them.
class HttpGuard : public ::testing::Test {
protected:
    // The content files are written first because LoadContent reads them from dir. Port 0 lets the
    // system pick a free port, which the helpers read back through http->Port().
    void Start(server::HttpSettings settings) {
        std::filesystem::create_directories(dir / "server");
        std::filesystem::create_directories(dir / "bundle");
        std::ofstream(dir / "server" / "server.json") << R"({"Table":{"File":"http://{host}/bundle/Table"}})";
        std::ofstream(dir / "bundle" / "Table") << "zip";
        http = std::make_unique<server::HttpFrontend>(std::move(settings));
        std::string error;
        ASSERT_TRUE(http->LoadContent(dir.Path(), error)) << error;
        ASSERT_TRUE(http->Start("127.0.0.1", 0, error)) << error;
    }

    // A raw connection that sends the start of a request and then nothing.
    int Stall() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(http->Port());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // The text stops inside the Host line, without the blank line that ends the headers, so
        // the server keeps waiting for more. The "- 1" leaves the array's terminating NUL unsent.
        const char part[] = "GET /server/server.json HTTP/1.1\r\nHost: x";
        EXPECT_GT(::send(s, part, sizeof part - 1, 0), 0);
        stalled.push_back(s);
        return s;
    }

    // What the server sends on s before it closes it (waits at most 10 s).
    static std::string UntilClosed(int s) {
        std::string got;
        char buf[512];
        for (;;) {
            pollfd p{s, POLLIN, 0};
            // A timeout or a poll error adds a marker to the text, so a connection that stays open
            // cannot pass for one closed without output.
            if (::poll(&p, 1, 10000) <= 0) return got + "<still open>";
            const ssize_t n = ::recv(s, buf, sizeof buf, 0);
            // Zero is an orderly close and a negative value an error such as a reset; both end the
            // read with what has arrived so far.
            if (n <= 0) return got;
            got.append(buf, static_cast<size_t>(n));
        }
    }

    httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client client("127.0.0.1", http->Port());
        client.set_connection_timeout(10);
        client.set_read_timeout(10);
        return client.Get(path.c_str(), headers);
    }

    void TearDown() override {
        // http is still null if Start stopped before creating the frontend, hence the check below.
        for (int s : stalled) ::close(s);
        if (http) http->Stop();
    }

    TempDir dir;
    std::unique_ptr<server::HttpFrontend> http;
    std::vector<int> stalled;
};

TEST_F(HttpGuard, TheDocumentNamesTheConfiguredAddressWhateverTheHostHeaderSays) {
    Start({.publicHost = "game.example"});
    // The last value contains a quote, which would break the JSON document if the header were
    // copied into it.
    for (const char* host : {"evil.example:1", "127.0.0.1:9", "a\"b"}) {
        auto r = Get("/server/server.json", {{"Host", host}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body, R"({"Table":{"File":"http://game.example:)" + std::to_string(http->Port()) +
                               R"(/bundle/Table"}})")
            << host;
    }
    // The stored file is bundle/Table, so the extra "android" part of the path must not prevent it
    // from being found.
    EXPECT_EQ(Get("/bundle/android/Table")->body, "zip");
}

TEST_F(HttpGuard, UnfinishedHeadersDoNotStarveOthers) {
    // The deadline of 60 s outlasts the client's 10 s timeouts, so a request cannot succeed merely
    // because the stalled connections expired.
    Start({.headerTimeoutMs = 60000});
    for (int i = 0; i < 64; ++i) Stall();
    for (int i = 0; i < 3; ++i) {
        auto r = Get("/server/server.json");
        ASSERT_TRUE(r) << "request " << i << " got no answer";
        EXPECT_EQ(r->status, 200);
    }
}

TEST_F(HttpGuard, ASilentConnectionIsClosedAtTheHeaderDeadline) {
    Start({.headerTimeoutMs = 200});
    // The 200 ms deadline falls well inside the 10 s wait. An empty string means closed without a
    // byte sent; the marker would mean still open.
    EXPECT_EQ(UntilClosed(Stall()), "");
    EXPECT_EQ(Get("/server/server.json")->status, 200);
}

TEST_F(HttpGuard, ConnectionsPastTheCapAreRefusedAndTheServerRecovers) {
    Start({.headerTimeoutMs = 60000, .maxConnections = 4});
    for (int i = 0; i < 4; ++i) Stall();
    // The four stalled connections fill the cap, so the fifth is answered at once although its own
    // headers are unfinished.
    EXPECT_EQ(UntilClosed(Stall()).substr(0, 12), "HTTP/1.1 503");
    for (int s : stalled) ::close(s);
    // Clearing the list keeps TearDown from closing the same descriptor numbers again, which may
    // by then belong to other sockets.
    stalled.clear();
    bool served = false;
    // The server may need a moment to notice the closed sockets, so a failed or refused request is
    // retried, with up to 50 pauses of 20 ms, about one second.
    for (int i = 0; i < 50 && !served; ++i) {
        auto r = Get("/server/server.json");
        served = r && r->status == 200;
        if (!served) ::usleep(20000);
    }
    EXPECT_TRUE(served);
}

}  // namespace
}  // namespace tumbleroo::test
