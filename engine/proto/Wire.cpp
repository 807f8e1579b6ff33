// The slow path of engine/proto/detail/Wire.h, over protozero's varint decoding.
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

}  // namespace engine::proto::detail
