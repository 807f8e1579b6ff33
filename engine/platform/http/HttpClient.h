#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/WorldService.h"
#include "engine/platform/http/HttpRequest.h"

namespace engine {

// The HTTP client of one world: world.Get<HttpClient>(). Transfers run on libcurl's multi interface
// and never block the frame; they advance once a frame in step 1 (network receive), so a request
// finishes at the earliest in the frame after Get. Results are delivered on the main thread only.
// Destroying the client (with its world) cancels every transfer.
class HttpClient : public WorldService {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. A request that cannot be made (a header with a line break) is done at once.
    HttpRequest Get(HttpGet get);
    // The same as a task; destroying the unfinished task cancels the transfer.
    Task<HttpResult> GetAsync(HttpGet get);

    std::size_t InFlight() const { return mTransfers.size(); }

    void NetworkReceive() override;

private:
    friend class HttpRequest;
    struct Transfer;
    void Cancel(detail::HttpRequestState& state, bool notify);
    void Finish(Transfer& transfer, int curlCode);

    void* mMulti = nullptr;  // CURLM*, kept opaque so that libcurl stays inside the .cpp
    std::vector<std::unique_ptr<Transfer>> mTransfers;
};

}  // namespace engine
