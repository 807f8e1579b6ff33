/*
 * Turns a table file's bytes into its payload by undoing a one-byte XOR, then inflating with
 * kMaxTablePayload as the limit. payload is written only on success, error only on failure.
 */
#include "src/records/TableFile.h"

#include "engine/compress/Zlib.h"

namespace game {

bool UnpackTableFile(std::vector<std::uint8_t> file, std::string& payload, std::string& error) {
    if (file.size() >= 2) {
        const std::uint8_t key = file.back();
        // The last byte is the key and stays unchanged: 5A 03 becomes 59 03.
        for (std::size_t i = 0; i + 1 < file.size(); ++i) file[i] ^= key;
    }
    std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    auto inflated = engine::compress::Inflate(bytes, kMaxTablePayload);
    if (!inflated) {
        error = inflated.Error.empty() ? std::string("not a zlib stream") : inflated.Error;
        return false;
    }
    payload = std::move(inflated.Data);
    return true;
}

}  // namespace game
