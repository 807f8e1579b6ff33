/*
 * Drives HttpClient against a real LoopbackServer, from plain successes through a table of
 * failures to cancellation. Requests are started on the test's thread and finish while the world
 * is stepped, so tests loop through StepUntil rather than block. The same transfer is observed in
 * three ways: by polling an HttpRequest, by awaiting it in a Behaviour's routine, and by awaiting
 * a Task. Tests about cancelling use held routes, so the server cannot finish the transfer first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/http/HttpClient.h"
#include "tests/engine/platform/http/LoopbackServer.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using tumbleroo::test::LoopbackServer;

namespace {

// Steps the world until the condition holds. Transfers run on real sockets, so frames are spaced by
// a millisecond of real time; the bound only keeps a broken client from hanging the suite.
bool StepUntil(World& world, const std::function<bool()>& done) {
    // Real time is measured with the steady clock, independent of the 1/60 s that each step adds
    // to world time.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before stepping, so one that already holds costs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        world.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Gives the routine test a component to run on and leaves the outcome where the test can poll it.
class Fetcher : public Behaviour {
public:
    // Empty until the routine has finished, which tells a pending fetch from one that ended with
    // an empty body.
    std::optional<HttpResult> result;
    // Takes its argument by value because the coroutine's frame must own it across the suspension;
    // a reference to the caller's temporary would dangle.
    Routine Fetch(HttpGet get) {
        HttpRequest request = World::Current().Get<HttpClient>().Get(std::move(get));
        const HttpResult& r = co_await request;
        // Copied out because the request, a local of the coroutine, goes away with its frame.
        result = r;
    }
};
const auto kReg = Reflect<Fetcher>("HttpTestFetcher").Base<Behaviour>();

class Http : public tumbleroo::test::WorldFixture {
protected:
    HttpClient& client = world.Get<HttpClient>();
    // Declared in the derived fixture, so it is destroyed before the base's world; its destructor
    // also releases any replies still held.
    LoopbackServer server;

    // Runs one request to its end. If it never finishes, the expectation fails and a default
    // result is returned, so the caller's checks still run.
    HttpResult Fetch(HttpGet get) {
        HttpRequest request = client.Get(std::move(get));
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void.
        EXPECT_TRUE(StepUntil(world, [&] { return request.IsDone(); }));
        return request.IsDone() ? request.Result() : HttpResult{};
    }
};

TEST_F(Http, GetBringsStatusAndBodyAndSendsTheRequestHeaders) {
    server.Route("/server.json", {.body = R"({"Table":{}})", .contentType = "application/json"});
    HttpResult result =
        Fetch({.url = server.Url("/server.json"),
               .headers = {{"Content-Type", "application/json"}, {"Accepted", "application/json"}}});
    EXPECT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.Text(), R"({"Table":{}})");
    std::vector<LoopbackServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& headers = requests[0].headers;
    ASSERT_EQ(headers.count("Accepted"), 1u);
    EXPECT_EQ(headers.find("Accepted")->second, "application/json");
    ASSERT_EQ(headers.count("Content-Type"), 1u);
    EXPECT_EQ(headers.find("Content-Type")->second, "application/json");
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(Http, ARequestFinishesOnAFrameAfterItStarted) {
    server.Route("/a", {.body = "a"});
    HttpRequest request = client.Get({.url = server.Url("/a")});
    // Even a fast local reply must not show before a step, so callers can rely on the request
    // being pending right after Get.
    EXPECT_FALSE(request.IsDone());
    EXPECT_TRUE(StepUntil(world, [&] { return request.IsDone(); }));
    EXPECT_EQ(request.Result().Text(), "a");
}

struct FailureCase {
    const char* name;
    // A function rather than a ready HttpGet: the table is built before any fixture exists, so the
    // server's port is not known until the test calls it.
    std::function<HttpGet(LoopbackServer&)> request;
    HttpError error;
    int status;
    std::string body;  // what the result keeps
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpFailures : public Http, public ::testing::WithParamInterface<FailureCase> {};

const std::string kBig(100000, 'x');

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HttpFailures,
    ::testing::Values(
        FailureCase{"NotFoundIsAStatusErrorWithItsBody",
                    [](LoopbackServer& s) { return HttpGet{.url = s.Url("/nothing")}; }, HttpError::Status,
                    404, "no route"},
        FailureCase{"ServerErrorIsAStatusError",
                    [](LoopbackServer& s) {
                        s.Route("/broken", {.status = 500, .body = "oops"});
                        return HttpGet{.url = s.Url("/broken")};
                    },
                    HttpError::Status, 500, "oops"},
        FailureCase{"ConnectionRefusedIsANetworkError",
                    [](LoopbackServer&) {
                        // The port was bound and closed again, so the connection is refused
                        // instead of waiting for the timeout.
                        return HttpGet{.url = "http://127.0.0.1:" +
                                              std::to_string(tumbleroo::test::UnusedLoopbackPort()) + "/x"};
                    },
                    HttpError::Network, 0, ""},
        FailureCase{"SilentServerTimesOut",
                    [](LoopbackServer& s) {
                        // The reply is held until the fixture is torn down, so the 0.2 s timeout
                        // is what ends the request.
                        s.Route("/slow", {.body = "late", .hold = true});
                        return HttpGet{.url = s.Url("/slow"), .timeoutSeconds = 0.2};
                    },
                    HttpError::Timeout, 0, ""},
        FailureCase{"AnnouncedBodyOverTheCap",
                    [](LoopbackServer& s) {
                        // Sent with a Content-Length of 100000, so the client can tell from the
                        // headers that the cap of 1000 is exceeded.
                        s.Route("/big", {.body = kBig});
                        return HttpGet{.url = s.Url("/big"), .maxBodyBytes = 1000};
                    },
                    HttpError::BodyTooLarge, 200, ""},
        FailureCase{"ChunkedBodyOverTheCap",
                    [](LoopbackServer& s) {
                        // Chunked, so no length is announced and the client has to count what
                        // arrives; the first piece of 16384 bytes is already over the cap.
                        s.Route("/stream", {.body = kBig, .chunked = true});
                        return HttpGet{.url = s.Url("/stream"), .maxBodyBytes = 1000};
                    },
                    HttpError::BodyTooLarge, 200, ""},
        FailureCase{"HeaderWithALineBreakIsRefused",
                    [](LoopbackServer& s) {
                        // Sent as it is, the value would end its header line early and add a
                        // second Host line. No route is needed for a request that is refused.
                        return HttpGet{.url = s.Url("/a"), .headers = {{"X-Evil", "a\r\nHost: elsewhere"}}};
                    },
                    HttpError::Network, 0, ""},
        FailureCase{"OtherSchemesAreRefused",
                    [](LoopbackServer&) { return HttpGet{.url = "file:///etc/passwd"}; }, HttpError::Network,
                    0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(HttpFailures, EndWithTheirKindAndAMessage) {
    const FailureCase& c = GetParam();
    HttpResult result = Fetch(c.request(server));
    EXPECT_EQ(result.error, c.error) << HttpErrorName(result.error) << ": " << result.message;
    EXPECT_FALSE(result.message.empty());
    // The status is left open for bodies over the cap; their text must still be empty, so no
    // partial body is kept.
    if (c.error != HttpError::BodyTooLarge) {
        EXPECT_EQ(result.status, c.status);
    }
    EXPECT_EQ(result.Text(), c.body);
    // A failed transfer must leave the client's count just as a successful one does.
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(Http, CapAllowsABodyOfExactlyItsSize) {
    // Chunked, so the limit is tested on the bytes counted, not on an announced length: 1000 of
    // 1000 passes.
    server.Route("/exact", {.body = std::string(1000, 'y'), .chunked = true});
    HttpResult result = Fetch({.url = server.Url("/exact"), .maxBodyBytes = 1000});
    EXPECT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(result.body.size(), 1000u);
}

TEST_F(Http, ARoutineAwaitsTheRequestAndReadsItsResult) {
    server.Route("/r", {.body = "routine"});
    auto& fetcher = GameObject::Create("F").AddComponent<Fetcher>();
    fetcher.StartCoroutine(fetcher.Fetch({.url = server.Url("/r")}));
    ASSERT_TRUE(StepUntil(world, [&] { return fetcher.result.has_value(); }));
    EXPECT_EQ(fetcher.result->Text(), "routine");
}

TEST_F(Http, ATaskAwaitsTheResult) {
    server.Route("/t", {.body = "task"});
    // The Task has to be kept: dropping it would cancel the transfer.
    Task<HttpResult> task = client.GetAsync({.url = server.Url("/t")});
    ASSERT_TRUE(StepUntil(world, [&] { return task.IsDone(); }));
    EXPECT_EQ(task.Result().Text(), "task");
    EXPECT_EQ(task.Result().status, 200);
}

TEST_F(Http, DroppingTheRequestOrItsTaskCancelsTheTransfer) {
    server.Route("/slow", {.hold = true});
    {
        HttpRequest request = client.Get({.url = server.Url("/slow")});
        Task<HttpResult> task = client.GetAsync({.url = server.Url("/slow")});
        world.Step(1.0 / 60.0);
        EXPECT_EQ(client.InFlight(), 2u);
    }
    // Checked without another step: leaving the scope must take both transfers off the count at
    // once.
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(Http, CancelEndsTheRequestAndWakesItsTask) {
    server.Route("/slow", {.hold = true});
    HttpRequest request = client.Get({.url = server.Url("/slow")});
    // The lambda captures nothing and takes the request as a parameter, because the closure itself
    // is gone after this statement while the coroutine goes on. The request outlives the task.
    auto awaiting = [](HttpRequest& r) -> Task<HttpResult> { co_return co_await r.Completion(); }(request);
    request.Cancel();
    // The request is done as soon as Cancel returns, whereas the awaiting task may need further
    // steps to resume.
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result().error, HttpError::Cancelled);
    ASSERT_TRUE(StepUntil(world, [&] { return awaiting.IsDone(); }));
    EXPECT_EQ(awaiting.Result().error, HttpError::Cancelled);
}

// Uses plain TEST with its own world, since the fixture's world lasts until the test is over. The
// request is declared outside the block so it can be read after the world's end.
TEST(HttpWorld, ARequestOutlivingItsWorldReadsCancelled) {
    LoopbackServer server;
    server.Route("/slow", {.hold = true});
    HttpRequest request;
    {
        World world;
        World::Scope scope(world);
        request = world.Get<HttpClient>().Get({.url = server.Url("/slow")});
        world.Step(1.0 / 60.0);
    }
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result().error, HttpError::Cancelled);
}

}  // namespace
