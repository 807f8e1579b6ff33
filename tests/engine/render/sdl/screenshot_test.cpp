// The drawn frame written as a PNG file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/engine/render/sdl/DisplayFixture.h"

using namespace engine;

namespace {

class Screenshot : public tumbleroo::test::DisplayFixture {};

// Binary mode keeps the bytes as written, without newline translation. A file that cannot be
// opened gives an empty string, which the size check then catches.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Screenshot, TheLastFrameIsWrittenAsAPngOfTheOutputSize) {
    Display& display = Open({1920, 1080}, 640, 360);
    GameObject& root = Canvas("UIRoot");
    Panel("Red", root, {}, {100, 100}).GetComponent<Image>()->color = Color(1, 0, 0, 1);
    Frame();
    const auto file = content / "shot.png";
    ASSERT_TRUE(display.SavePng(file));
    const std::string png = ReadAll(file);
    // The signature (8 bytes) and the header chunk (4 length, 4 type, 13 data, 4 checksum) make
    // 33, so the indexes below stay in range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The header chunk gives the picture's size, big-endian.
    auto be32 = [&](size_t at) {
        // Going through uint8_t stops a signed char from spreading its sign bit: 640 is stored as
        // 00 00 02 80, and 0x80 must count as 128.
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    // Width follows signature, length and type: 8 + 4 + 4 = 16. The window size is expected, not
    // the reference size.
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 360u);
}

TEST_F(Screenshot, AnUnwritablePathFailsWithALogLine) {
    Display& display = Open();
    Frame();
    EXPECT_FALSE(display.SavePng(content / "no/such/folder/shot.png"));
    EXPECT_TRUE(world.LogContains("cannot write"));
}

}  // namespace
