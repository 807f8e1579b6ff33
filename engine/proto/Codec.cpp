// Error reporting of the decoder (the path is built only when a decode fails) and the growth of the
// encoder's output without zero-filling it.
#include "engine/proto/Codec.h"

namespace engine::proto::detail {

#if defined(__GLIBCXX__) && _GLIBCXX_USE_CXX11_ABI && !defined(__cpp_lib_string_resize_and_overwrite)
// libstdc++ before C++23 sets a string's length only through a private member; an explicit
// instantiation may name it, and the friend below is the one place that calls it.
void SetLengthUninitialised(std::string& s, std::size_t n);

template <auto SetLength>
struct StringLengthSetter {
    friend void SetLengthUninitialised(std::string& s, std::size_t n) { (s.*SetLength)(n); }
};
template struct StringLengthSetter<&std::string::_M_set_length>;

char* GrowUninitialised(std::string& s, std::size_t n) {
    s.reserve(n);
    SetLengthUninitialised(s, n);
    return s.data();
}
#elif defined(__cpp_lib_string_resize_and_overwrite)
char* GrowUninitialised(std::string& s, std::size_t n) {
    s.resize_and_overwrite(n, [](char*, std::size_t size) { return size; });
    return s.data();
}
#else
char* GrowUninitialised(std::string& s, std::size_t n) {
    s.resize(n);
    return s.data();
}
#endif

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
