#pragma once
#include <memory>

#include "engine/core/Async.h"
#include "engine/core/Task.h"
#include "engine/platform/http/HttpResult.h"

namespace engine {

class HttpClient;

namespace detail {
// Shared by a request handle and the client's transfer; the client clears `owner` when the transfer
// ends, so a handle never reaches a client that has gone.
struct HttpRequestState {
    HttpClient* owner = nullptr;
    bool done = false;
    HttpResult result;
    TaskSource<HttpResult> completion;
};
}  // namespace detail

// A GET in flight or finished, made by HttpClient::Get. The handle owns the transfer: destroying it,
// or moving another request into it, cancels an unfinished transfer. A routine awaits it directly
// (`const HttpResult& r = co_await request;`); a task awaits Completion().
class HttpRequest {
public:
    HttpRequest() = default;
    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    ~HttpRequest();

    // True once the result is in (an empty handle is never done).
    bool IsDone() const { return mState && mState->done; }
    // The result; meaningful once IsDone().
    const HttpResult& Result() const { return mState->result; }
    // Ends an unfinished transfer with HttpError::Cancelled; an awaiting task sees that result.
    void Cancel();
    // Completes with the result, in step 6 of the frame the transfer ends in. One awaiter at a time.
    Task<HttpResult> Completion() const { return mState->completion.GetTask(); }

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<detail::HttpRequestState> state) : mState(std::move(state)) {}
    void Abandon();

    std::shared_ptr<detail::HttpRequestState> mState;
};

}  // namespace engine
