// Error reporting of the decoder: the path is built only when a decode fails.
#include "engine/proto/Codec.h"

namespace engine::proto::detail {

bool Fail(DecodeContext& c, const char* what) {
    if (c.What == nullptr) c.What = what;
    return false;
}

void AddPath(DecodeContext& c, std::string_view member, std::uint32_t number) {
    std::string segment(member);
    segment += '(';
    segment += std::to_string(number);
    segment += ')';
    if (!c.Path.empty()) {
        segment += '.';
        segment += c.Path;
    }
    c.Path = std::move(segment);
}

std::string FormatError(const DecodeContext& c, std::string_view record) {
    std::string out(record);
    if (!c.Path.empty()) {
        out += '.';
        out += c.Path;
    }
    out += ": ";
    out += c.What != nullptr ? c.What : "decode failed";
    return out;
}

}  // namespace engine::proto::detail
