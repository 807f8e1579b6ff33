#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/bundles/AssetBundle.h"
#include "engine/core/Task.h"

namespace engine {

// A bundle to fetch: where it is published, its version (the cache key with the URL) and the CRC32
// of the bundle file's bytes.
struct BundleRequest {
    std::string url;
    std::uint32_t version = 0;
    std::uint32_t crc = 0;
};

enum class BundleError {
    None,
    Network,         // no response (connection, timeout, body too large, cancelled)
    HttpStatus,      // the server answered 400 or more
    CrcMismatch,     // the bytes are not the published bundle
    CorruptArchive,  // the bytes match the CRC but are no bundle
};

const char* BundleErrorName(BundleError error);

struct BundleResult {
    std::shared_ptr<AssetBundle> bundle;  // none on failure
    BundleError error = BundleError::None;
    std::string message;
    int status = 0;          // the HTTP status when a request was made
    bool fromCache = false;  // read from the cache, without a request
    bool Ok() const { return error == BundleError::None; }
};

// Fetches a bundle through the current world's HttpClient and BundleCache. A version already in the
// cache is read from there without a request, when its bytes still match the CRC (else it is
// dropped and downloaded again). A downloaded bundle is checked against the CRC, opened, then kept
// in the cache; a cache that cannot be written is logged and the bundle is still returned. The task
// is awaitable from tasks and routines; destroying it unfinished cancels the download.
Task<BundleResult> DownloadBundle(BundleRequest request);

}  // namespace engine
