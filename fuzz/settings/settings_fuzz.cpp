// libFuzzer target: untrusted bytes as settings.json. Any input must be refused or read into values
// that write out and read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Settings read;
    if (!read.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    const std::string text = read.Text();
    engine::Settings again;
    if (!again.Parse(text) || again.Text() != text) {
        std::fprintf(stderr, "settings do not read back as written\n");
        std::abort();
    }
    return 0;
}
