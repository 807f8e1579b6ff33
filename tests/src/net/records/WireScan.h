#pragma once
// A minimal reader of top-level wire tags, independent of the codec under test: it tells which field
// numbers a message carries, in byte order.
#include <cstdint>
#include <string_view>
#include <vector>

namespace recordstest {

inline bool ReadVarint(std::string_view& s, std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 70 && !s.empty(); shift += 7) {
        auto b = static_cast<unsigned char>(s.front());
        s.remove_prefix(1);
        v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// Field numbers of the top-level fields, in byte order; empty plus ok=false on malformed input.
inline std::vector<std::uint32_t> TopLevelFields(std::string_view s, bool& ok) {
    std::vector<std::uint32_t> out;
    ok = true;
    while (!s.empty()) {
        std::uint64_t tag = 0, v = 0;
        if (!ReadVarint(s, tag)) return ok = false, out;
        out.push_back(static_cast<std::uint32_t>(tag >> 3));
        switch (tag & 7) {
            case 0:
                if (!ReadVarint(s, v)) return ok = false, out;
                break;
            case 1:
                if (s.size() < 8) return ok = false, out;
                s.remove_prefix(8);
                break;
            case 2:
                if (!ReadVarint(s, v) || v > s.size()) return ok = false, out;
                s.remove_prefix(v);
                break;
            case 5:
                if (s.size() < 4) return ok = false, out;
                s.remove_prefix(4);
                break;
            default:
                return ok = false, out;
        }
    }
    return out;
}

}  // namespace recordstest
