// libFuzzer target: untrusted bytes as the downloaded configuration document. Any input must be
// refused with a reason or read into a document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "src/core/ServerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto config =
        game::ServerConfig::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!config && error.empty()) {
        std::fprintf(stderr, "refused without a reason\n");
        std::abort();
    }
    return 0;
}
