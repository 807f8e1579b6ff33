/*
 * Converts between byte vectors and the string types that the engine's deflate and inflate calls
 * use, and turns a failed inflate into an exception.
 */
#include "src/core/Zlib.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/compress/Zlib.h"

namespace game {
namespace {
// The view borrows the vector's memory without copying, so it must not outlive the vector.
std::string_view View(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}
}  // namespace

std::vector<std::uint8_t> Zlib::Compress(const std::vector<std::uint8_t>& data) {
    return Bytes(engine::compress::Deflate(View(data)));
}

std::vector<std::uint8_t> Zlib::DeCompress(const std::vector<std::uint8_t>& data) {
    auto inflated = engine::compress::Inflate(View(data));
    // A failure without a message of its own still gets a readable text.
    if (!inflated)
        throw std::runtime_error(
            "Zlib: " + (inflated.Error.empty() ? std::string("not a zlib stream") : inflated.Error));
    return Bytes(inflated.Data);
}

}  // namespace game
