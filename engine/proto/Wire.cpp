// The slow paths of engine/proto/detail/Wire.h, over protozero's varint coding.
#include <protozero/exception.hpp>
#include <protozero/varint.hpp>

#include "engine/proto/detail/Wire.h"

namespace engine::proto::detail {

bool DecodeVarintSlow(const char*& p, const char* end, std::uint64_t& out) noexcept {
    try {
        const char* cursor = p;
        out = protozero::decode_varint(&cursor, end);
        p = cursor;
        return true;
    } catch (const protozero::exception&) {
        // Truncated or longer than ten bytes.
        return false;
    }
}

void AppendVarintSlow(std::string& out, std::uint64_t value) {
    char buffer[protozero::max_varint_length];
    int n = protozero::write_varint(buffer, value);
    out.append(buffer, static_cast<std::size_t>(n));
}

std::size_t VarintSize(std::uint64_t value) noexcept {
    return static_cast<std::size_t>(protozero::length_of_varint(value));
}

void Writer::WidenLength(std::size_t start, std::size_t len) {
    char buffer[protozero::max_varint_length];
    int n = protozero::write_varint(buffer, len);
    // One byte was reserved at start - 1; make room for the rest.
    Out.insert(start, static_cast<std::size_t>(n - 1), '\0');
    std::memcpy(&Out[start - 1], buffer, static_cast<std::size_t>(n));
}

}  // namespace engine::proto::detail
