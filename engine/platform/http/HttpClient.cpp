/*
 * Runs HTTP GETs on libcurl's multi interface without blocking the caller. Get checks a request,
 * builds its transfer and queues it; NetworkReceive must then be called repeatedly, as each call
 * moves the transfers on and hands ended ones to Finish. Finish and Cancel both take the transfer
 * off the list and fill in the shared request state, and Finish then completes it, while Cancel
 * does so only when asked. The client owns the transfers; the state is shared with the request, so
 * it can outlive them.
 */
#include "engine/platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/FailureBoundary.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// libcurl's process set-up must precede every other call. It is done once, on the first client, and
// never undone: a process-wide fact of start-up, not per-world state.
void InitCurlOnce() {
    static const CURLcode kInit = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)kInit;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A line break would start a further header line, a colon in the name would move the split between
// name and value, and a null would cut short the C string given to libcurl.
bool IsValidHeader(const std::pair<std::string, std::string>& header) {
    const auto& [name, value] = header;
    return !name.empty() && name.find(':') == std::string::npos && !HasLineBreak(name) &&
           !HasLineBreak(value) && name.find('\0') == std::string::npos &&
           value.find('\0') == std::string::npos;
}

long TimeoutMilliseconds(double seconds) {
    // libcurl reads a timeout of 0 as "no limit", so the smallest real one, 1 ms, stands in. The
    // negated comparison is what catches NaN.
    if (!(seconds > 0)) return 1;  // zero, negative or NaN: no time at all, rather than no limit
    // Rounds up, so 0.0004 s becomes 1 ms and not 0. The cap of one day, 86,400,000 ms, is applied
    // before the cast, so infinity or a huge value still fits a 32-bit long.
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 24.0 * 3600 * 1000));
}

}  // namespace

// What one request needs while it runs. libcurl keeps raw pointers to this object and its
// errorText, so it must not move; the list holds it by unique_ptr, and growing the list moves only
// the pointer.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<detail::HttpRequestState> state;
    std::vector<std::uint8_t> body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    bool outOfMemory = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list. A queued handle must
    // already have been removed from the multi handle.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // libcurl's write callback: a C boundary, so nothing may escape it. Returning less than given
    // makes libcurl end the transfer with a write error, which Finish maps to the reason kept here.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // Compares with the room left, since adding the sizes could overflow; the body never
        // exceeds maxBody, so the subtraction cannot wrap. With a cap of 10 and 8 bytes held, a
        // block of 3 is refused whole.
        if (bytes > self->maxBody - self->body.size()) {
            self->tooLarge = true;
            return 0;
        }
        if (!Contain([&] { self->body.insert(self->body.end(), data, data + bytes); },
                     [&](const char*) { self->outOfMemory = true; }))
            return 0;
        return bytes;
    }
};

HttpClient::HttpClient() {
    InitCurlOnce();
    mMulti = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The world is going: every request ends cancelled. Nobody is resumed, since the awaiters go
    // with the world too.
    while (!mTransfers.empty()) Cancel(*mTransfers.back()->state, false);
    // Comes after the loop, since easy handles have to leave the multi handle before it is cleaned
    // up.
    if (mMulti) curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

HttpRequest HttpClient::Get(HttpGet get) {
    auto state = std::make_shared<detail::HttpRequestState>();
    // A request that cannot start is returned already completed with an error, so the caller
    // handles it in the same way as a failed transfer. A partly built transfer is freed by its
    // unique_ptr.
    auto fail = [&](std::string message) {
        state->done = true;
        state->result.error = HttpError::Network;
        state->result.message = std::move(message);
        state->completion.SetResult(state->result);
        return HttpRequest(state);
    };
    if (!mMulti) return fail("HTTP client could not start");
    if (HasLineBreak(get.url) || get.url.find('\0') != std::string::npos) return fail("invalid URL");
    for (const auto& header : get.headers)
        if (!IsValidHeader(header)) return fail("invalid request header \"" + header.first + "\"");

    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->maxBody = get.maxBodyBytes;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) return fail("HTTP client could not start a transfer");
    for (const auto& [name, value] : get.headers) {
        // "Name;" is libcurl's way to send a header whose value is empty.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure the append returns null and leaves the old list intact, so the result is
        // checked before it replaces the pointer; otherwise the list would leak.
        curl_slist* grown = curl_slist_append(transfer->headers, line.c_str());
        if (!grown) return fail("out of memory");
        transfer->headers = grown;
    }

    CURL* easy = transfer->easy;
    // libcurl copies option strings such as the URL, so they may go when Get returns. The header
    // list is not copied and has to live as long as the transfer.
    curl_easy_setopt(easy, CURLOPT_URL, get.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // The first request and its redirects have separate protocol lists; both are set so that a
    // redirect cannot lead to another scheme such as file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // A proxy from the environment must not swallow requests to the local server.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Keeps libcurl from using signals for its timeouts, which do not mix with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(get.timeoutSeconds));
    // Refuses a body whose announced length passes the cap before any of it arrives; Write catches
    // the rest (chunked bodies, lying lengths).
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::uint64_t>(get.maxBodyBytes, INT64_MAX)));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tumbleroo");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Lets NetworkReceive get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK)
        return fail("HTTP client could not queue the transfer");

    // Set only after queuing has succeeded. Finish and Cancel clear it again, so a non-null owner
    // marks a request that is still in the list.
    state->owner = this;
    mTransfers.push_back(std::move(transfer));
    return HttpRequest(state);
}

Task<HttpResult> HttpClient::GetAsync(HttpGet get) {
    // Held in the coroutine's frame, so the request stays alive until the wait is over.
    HttpRequest request = Get(std::move(get));
    co_return co_await request.Completion();
}

void HttpClient::NetworkReceive() {
    if (mTransfers.empty()) return;
    auto* multi = static_cast<CURLM*>(mMulti);
    int running = 0;
    // Does whatever can be done now and returns without waiting for the network.
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result code is passed by value because Finish removes the easy handle, after which
        // the message may no longer be read.
        if (transfer) Finish(*transfer, message->data.result);
    }
}

void HttpClient::Finish(Transfer& transfer, int curlCode) {
    HttpResult result;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    auto code = static_cast<CURLcode>(curlCode);
    // The error buffer can be empty even for a failure; the general text for the code is used
    // then.
    std::string detail = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
    if (code == CURLE_OK) {
        result.body = std::move(transfer.body);
        // The body is already in the result, so an error page from the server still reaches the
        // caller.
        if (status >= 400) {
            result.error = HttpError::Status;
            result.message = "HTTP status " + std::to_string(status);
        }
    } else if (code == CURLE_FILESIZE_EXCEEDED || transfer.tooLarge) {
        // Reached in two ways: libcurl refused the announced length, or Write stopped the body, in
        // which case the code is only a general write error.
        result.error = HttpError::BodyTooLarge;
        result.message = "body larger than " + std::to_string(transfer.maxBody) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = HttpError::Timeout;
        result.message = detail;
    } else {
        result.error = HttpError::Network;
        result.message = transfer.outOfMemory ? "out of memory" : detail;
    }

    // This copy keeps the state alive when the erase below destroys the transfer; the transfer
    // reference must not be used after that.
    std::shared_ptr<detail::HttpRequestState> state = transfer.state;
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer.easy);
    std::erase_if(mTransfers, [&](const auto& t) { return t.get() == &transfer; });
    state->owner = nullptr;
    state->done = true;
    state->result = std::move(result);
    // Comes last, so whatever the completion sets off finds the transfer gone and the state filled
    // in.
    state->completion.SetResult(state->result);
}

// Does nothing for a request that is no longer in the list, so cancelling a finished one keeps its
// result. With notify false the outcome is recorded but the completion is not set.
void HttpClient::Cancel(detail::HttpRequestState& state, bool notify) {
    auto it = std::find_if(mTransfers.begin(), mTransfers.end(),
                           [&](const auto& t) { return t->state.get() == &state; });
    if (it == mTransfers.end()) return;
    // The transfer may hold the last reference to the state, so without this copy the erase could
    // destroy the object that the state parameter refers to.
    std::shared_ptr<detail::HttpRequestState> keep = (*it)->state;
    curl_multi_remove_handle(static_cast<CURLM*>(mMulti), (*it)->easy);
    mTransfers.erase(it);
    keep->owner = nullptr;
    keep->done = true;
    // Starts from an empty result; the part of the body received so far went with the transfer.
    keep->result = HttpResult{};
    keep->result.error = HttpError::Cancelled;
    keep->result.message = "cancelled";
    if (notify) keep->completion.SetResult(keep->result);
}

}  // namespace engine
