#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tumbleroo::content {

// A table file as the client reads it: the zlib stream of payload with every byte XORed with key,
// then key itself as the last byte. key 0 leaves the stream as it is, followed by one zero byte.
std::string PackTableFile(std::string_view payload, std::uint8_t key);

// The key byte the pipeline uses for a table: never zero, and fixed per table name so that a rebuild
// of unchanged sources yields identical files (and bundle CRCs).
std::uint8_t TableKeyByte(std::string_view tableName);

}  // namespace tumbleroo::content
