/*
 * Deflates and masks a table's payload, and derives the mask byte from the table's name.
 */
#include "tools/content/tables/TableFileWriter.h"

#include "engine/compress/Zlib.h"

namespace tumbleroo::content {

std::string PackTableFile(std::string_view payload, std::uint8_t key) {
    std::string file = engine::compress::Deflate(payload);
    for (char& c : file) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ key);
    file.push_back(static_cast<char>(key));
    return file;
}

std::uint8_t TableKeyByte(std::string_view tableName) {
    // The remainder is 0 to 254, so the key is 1 to 255: a CRC of 510 gives 1, 509 gives 255.
    return static_cast<std::uint8_t>(1 + engine::compress::Crc32(tableName) % 255);
}

}  // namespace tumbleroo::content
