/*
 * Gets a bundle from the cache or, failing that, over HTTP, and reports every outcome as a
 * BundleResult. Cached and downloaded bytes pass the same two checks in the same order: first the
 * CRC of the whole file, then opening it as an archive. Bytes are stored only after both checks,
 * so the cache receives nothing that failed to open. A cache problem costs a download or a log
 * line, while a failed request or check ends the task with an error.
 */
#include "engine/assets/bundles/BundleDownload.h"

#include <string_view>

#include "engine/assets/bundles/BundleCache.h"
#include "engine/compress/Zlib.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/http/HttpClient.h"

namespace engine {

namespace {

constexpr double kTimeoutSeconds = 300;
// 512 MiB, or 536870912 bytes, for the file as transferred; the equal limit in AssetBundle is on
// the content of the entries.
constexpr std::size_t kMaxBundleBytes = std::size_t{512} << 20;

std::uint32_t CrcOf(const std::vector<std::uint8_t>& bytes) {
    return compress::Crc32(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The bundle stays null and fromCache false; status stays 0 unless a response supplied one.
BundleResult Failure(BundleError error, std::string message, int status = 0) {
    BundleResult result;
    result.error = error;
    result.message = std::move(message);
    result.status = status;
    return result;
}

}  // namespace

const char* BundleErrorName(BundleError error) {
    switch (error) {
        case BundleError::None:
            return "none";
        case BundleError::Network:
            return "network";
        case BundleError::HttpStatus:
            return "HTTP status";
        case BundleError::CrcMismatch:
            return "CRC mismatch";
        case BundleError::CorruptArchive:
            return "corrupt archive";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

// The request is taken by value because the coroutine goes on using it after the wait, when a
// caller's own object could be gone. The cache reference is also held across the wait, so the
// cache must outlive the task.
Task<BundleResult> DownloadBundle(BundleRequest request) {
    World& world = World::Current();
    BundleCache& cache = world.Get<BundleCache>();

    if (auto kept = cache.Read(request.url, request.version)) {
        // A version kept earlier also fails here when the request now names another CRC for it,
        // and is then downloaded anew.
        if (CrcOf(*kept) == request.crc) {
            if (AssetBundleOpen opened = AssetBundle::Open(*kept)) {
                BundleResult result;
                result.bundle = std::move(opened.bundle);
                result.fromCache = true;
                co_return result;
            }
        }
        Log::Warning("Bundles: cached version {0} of {1} is damaged, downloading it again", request.version,
                     request.url);
        // Removed before the request starts, so the bad copy does not come back if the download
        // fails.
        cache.Remove(request.url, request.version);
    }

    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    HttpGet get{.url = request.url, .timeoutSeconds = kTimeoutSeconds, .maxBodyBytes = kMaxBundleBytes};
    Task<HttpResult> transfer = world.Get<HttpClient>().GetAsync(std::move(get));
    HttpResult response = co_await transfer;
    // Tested before the general failure below, so that a server's refusal keeps its status code
    // instead of being reported as a network error.
    if (response.error == HttpError::Status)
        co_return Failure(BundleError::HttpStatus, request.url + ": " + response.message, response.status);
    if (!response.Ok())
        co_return Failure(BundleError::Network,
                          request.url + ": " + HttpErrorName(response.error) + ": " + response.message);

    std::uint32_t crc = CrcOf(response.body);
    if (crc != request.crc)
        co_return Failure(
            BundleError::CrcMismatch,
            request.url + ": CRC32 is " + std::to_string(crc) + ", expected " + std::to_string(request.crc),
            response.status);
    // Opened before it is stored: a matching CRC shows that the expected bytes arrived, not that
    // they form a usable bundle.
    AssetBundleOpen opened = AssetBundle::Open(response.body);
    if (!opened)
        co_return Failure(BundleError::CorruptArchive, request.url + ": " + opened.error, response.status);

    if (auto error = cache.Store(request.url, request.version, response.body))
        Log::Warning("Bundles: cannot keep {0} in the cache: {1}", request.url, *error);
    BundleResult result;
    result.bundle = std::move(opened.bundle);
    result.status = response.status;
    co_return result;
}

}  // namespace engine
