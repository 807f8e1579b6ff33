#pragma once
#include <cstdint>
#include <vector>

namespace game {

// zlib streams (RFC 1950) for the table files.
class Zlib {
public:
    Zlib() = delete;
    // A zlib stream of data at level 9.
    static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& data);
    // Everything the zlib stream at the start of data inflates to; bytes behind the end of the
    // stream are ignored. A corrupt or truncated stream throws the inflater's error.
    static std::vector<std::uint8_t> DeCompress(const std::vector<std::uint8_t>& data);
};

}  // namespace game
