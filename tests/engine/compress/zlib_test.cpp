// [Compress] zlib streams and CRC32.
#include "engine/compress/Zlib.h"

#include <gtest/gtest.h>

namespace {

using engine::compress::Crc32;
using engine::compress::Deflate;
using engine::compress::Inflate;

// Mixes a pseudo-random byte at every seventh place into a repeating run of 13 letters, so the
// text compresses, but not to almost nothing. The seed is fixed: the same length gives the same
// bytes on each run.
std::string Sample(std::size_t n) {
    std::string s;
    unsigned x = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s += static_cast<char>((i % 7 == 0) ? (x >> 16) & 0xFF : 'a' + i % 13);
    }
    return s;
}

TEST(CompressZlib, RoundTripAcrossManyChunks) {
    std::string data = Sample(100000);  // far more than one 4096-byte chunk
    std::string z = Deflate(data);
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);  // zlib header
    EXPECT_EQ(static_cast<unsigned char>(z[1]), 0xDA);  // level 9
    auto r = Inflate(z);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(r.Data, data);
}

TEST(CompressZlib, EmptyInputRoundTrips) {
    auto r = Inflate(Deflate(""));
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(r.Data, "");
}

TEST(CompressZlib, TrailingBytesAreIgnored) {
    std::string data = Sample(5000);
    // The explicit length keeps the leading zero byte; without it the string would end there and
    // nothing would be appended.
    std::string z = Deflate(data) + std::string("\0trailing key byte", 18);
    auto r = Inflate(z);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(r.Data, data);
}

TEST(CompressZlib, TruncatedStreamIsAnError) {
    std::string z = Deflate(Sample(20000));
    auto r = Inflate(z.substr(0, z.size() / 2));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.Error.empty());
    // The compressed data is whole here and only the last checksum byte is missing, yet the call
    // must still fail.
    EXPECT_FALSE(Inflate(z.substr(0, z.size() - 1)));  // Adler-32 cut short
    EXPECT_FALSE(Inflate(""));
}

TEST(CompressZlib, CorruptStreamIsAnError) {
    EXPECT_FALSE(Inflate("not a zlib stream at all"));
    std::string z = Deflate(Sample(20000));
    z[z.size() - 2] ^= 0x55;  // breaks the Adler-32
    auto r = Inflate(z);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.Error.empty());
}

TEST(CompressZlib, OutputCap) {
    std::string data(1 << 20, 'x');
    std::string z = Deflate(data);
    // The cap is inclusive: 1048576 bytes of output pass with a cap of 1048576 and fail with
    // 1048575.
    EXPECT_FALSE(Inflate(z, 10000));
    auto exact = Inflate(z, data.size());
    ASSERT_TRUE(exact) << exact.Error;
    EXPECT_EQ(exact.Data.size(), data.size());
    EXPECT_FALSE(Inflate(z, data.size() - 1));
}

TEST(CompressZlib, Crc32MatchesZlib) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the standard check value
    // The second argument is the CRC of the bytes before, so a long input can be summed piece by
    // piece.
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
}

}  // namespace
