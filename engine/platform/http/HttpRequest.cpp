/*
 * Names HttpError values for output and carries out the handle's side of cancellation: Cancel,
 * destruction and move assignment reach the client through the owner in the shared state, and do
 * nothing once that is null.
 */
#include "engine/platform/http/HttpRequest.h"

#include "engine/platform/http/HttpClient.h"

namespace engine {

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Network:
            return "network";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::BodyTooLarge:
            return "body too large";
        case HttpError::Status:
            return "status";
        case HttpError::Cancelled:
            return "cancelled";
    }
    return "unknown";
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    // Assigning a handle to itself must not reach Abandon, which would cancel the transfer and
    // drop the state.
    if (this != &other) {
        Abandon();
        mState = std::move(other.mState);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    Abandon();
}

void HttpRequest::Cancel() {
    if (mState && mState->owner) mState->owner->Cancel(*mState, true);
}

// The handle goes: nobody is left to read the result, so nobody is told.
void HttpRequest::Abandon() {
    if (mState && mState->owner) mState->owner->Cancel(*mState, false);
    mState.reset();
}

}  // namespace engine
