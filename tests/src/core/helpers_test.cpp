/*
 * Pins down the results of small helpers: per-world singletons, compression, layer masks, quality
 * colours, clock time and reward serialization. Most tests run a table of inputs with values on
 * both sides of a limit. Singletons and the device clock belong to the current world, so a test
 * can replace the clock or enter a second world without touching another test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/ColorHelper.h"
#include "src/scene/GlobalScript.h"
#include "src/core/LayerMaskHelper.h"
#include "src/core/Singleton.h"
#include "src/core/TimeHelper.h"
#include "src/core/Zlib.h"
#include "src/records/RoomRecords.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::ColorHelper;
using game::LayerMaskHelper;

class Helpers : public tumbleroo::test::WorldFixture {};

struct Inner : game::Singleton<Inner> {
    int made = 0;
};
struct Outer : game::Singleton<Outer> {
    Inner* inner;
    // Asks for a second singleton while the first is still being constructed. The counter lives in
    // Inner, so it shows how often Outer was built.
    Outer() : inner(&Inner::Instance()) { ++inner->made; }
};

TEST_F(Helpers, SingletonIsOnePerWorldAndMayBeMadeInsideAnother) {
    Outer& outer = Outer::Instance();
    EXPECT_EQ(&outer, &Outer::Instance());
    EXPECT_EQ(outer.inner, &Inner::Instance());
    // Still 1 after two calls of Outer::Instance(), so the second call built nothing.
    EXPECT_EQ(Inner::Instance().made, 1);
    engine::World other;
    // Makes the other world current until the end of the test, so Instance() now answers with an
    // object of that world.
    engine::World::Scope scope(other);
    EXPECT_NE(&Outer::Instance(), &outer);
}

TEST_F(Helpers, DeCompressReadsOneStreamAndIgnoresWhatFollows) {
    std::vector<std::uint8_t> data(10000);
    // The values stay below 251 and so fit a byte. The pattern starts 0, 7, 14 and repeats after
    // 251 bytes.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 % 251);
    auto stream = game::Zlib::Compress(data);
    auto withTail = stream;
    // These bytes lie behind the end of the stream. The result must equal the one without them, so
    // reading has to stop where the stream itself ends.
    withTail.insert(withTail.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    EXPECT_EQ(game::Zlib::DeCompress(withTail), data);
    EXPECT_EQ(game::Zlib::DeCompress(stream), data);
    EXPECT_THROW(game::Zlib::DeCompress({1, 2, 3, 4}), std::runtime_error);
    // Half a stream starts correctly but runs out early. That must throw, not return the part that
    // could be read.
    stream.resize(stream.size() / 2);
    EXPECT_THROW(game::Zlib::DeCompress(stream), std::runtime_error);
}

TEST_F(Helpers, LayerMasksByNameAndIndexModulo32) {
    struct Case {
        int layer, mask;
        bool inside;
    };
    // A layer counts modulo 32: 33 becomes bit 1 (mask 2), 32 becomes bit 0 (mask 1), and -1
    // becomes bit 31, the same as layer 31. An empty mask contains no layer.
    for (const Case& c : std::vector<Case>{{33, 2, true},
                                           {1, 2, true},
                                           {0, 2, false},
                                           {32, 1, true},
                                           {31, static_cast<int>(0x80000000u), true},
                                           {-1, static_cast<int>(0x80000000u), true},
                                           {5, 0, false}})
        EXPECT_EQ(LayerMaskHelper::CompareLayer(c.layer, c.mask), c.inside) << c.layer << " in " << c.mask;
    // An unknown name adds no bit and does not spoil the known ones, so only bit 8 of Ground
    // remains.
    EXPECT_EQ(LayerMaskHelper::GetLayerMask({"Ground", "NoSuchLayer"}), 1 << 8);
    EXPECT_EQ(LayerMaskHelper::GetLayerMask({"NoSuchLayer"}), 0);
    EXPECT_EQ(LayerMaskHelper::HitBlockLayerMask(), (1 << 8) | (1 << 9) | (1 << 10));
    EXPECT_EQ(LayerMaskHelper::RandomItemLayerMask(), (1 << 11) | (1 << 13));
    EXPECT_EQ(LayerMaskHelper::UnitLayerMask(), 1 << 11);
    EXPECT_EQ(LayerMaskHelper::GrassLayerMask(), 1 << 14);
}

TEST_F(Helpers, QualityNamesAndColours) {
    struct Case {
        int quality;
        std::string expected;
    };
    // Only qualities 1 to 4 get a colour tag. The neighbours 0 and 5 return the bare name.
    for (const Case& c : std::vector<Case>{{0, "剑"},
                                           {1, "<color=#1A9042FF>剑</color>"},
                                           {2, "<color=#1B4DC6FF>剑</color>"},
                                           {3, "<color=#BC07A2FF>剑</color>"},
                                           {4, "<color=#BC610CFF>剑</color>"},
                                           {5, "剑"}})
        EXPECT_EQ(ColorHelper::GetQualityName(c.quality, "剑"), c.expected) << c.quality;
    // Image colours share the red, green and blue of the name colours but are half transparent:
    // 128 of 255 is 80 in hex, hence 1A904280 beside 1A9042FF.
    EXPECT_FLOAT_EQ(ColorHelper::GetImageQualityColor(1).a, 128 / 255.f);
    EXPECT_EQ(ColorHelper::GetImageQualityColor(1).ToHtmlRGBA(), "1A904280");
    EXPECT_EQ(ColorHelper::GetImageQualityColor(4).ToHtmlRGBA(), "BC610C80");
    EXPECT_EQ(ColorHelper::GetImageQualityColor(9), engine::Color::White());
    EXPECT_EQ(ColorHelper::ImageEnemyColor.ToHtmlRGBA(), "CC3918FF");
    EXPECT_EQ(ColorHelper::AcrDisableColor.ToHtmlRGBA(), "FF000023");
    EXPECT_FLOAT_EQ(ColorHelper::TransparentGrassColor.a, 0.3f);
    EXPECT_EQ(ColorHelper::GetTeamColor(game::ETeam::Blue).ToHtmlRGBA(), "004473FF");
    EXPECT_EQ(ColorHelper::GetTeamColor(game::ETeam::None), engine::Color::White());
}

TEST_F(Helpers, UnixTimeDropsTheMillisecondsOfTheDeviceClock) {
    std::int64_t now = 1700000000123;
    // The lambda holds a reference to now, so adding to the variable moves the clock for the
    // helpers.
    world.Get<game::DeviceClock>().NowMilliseconds = [&now] { return now; };
    EXPECT_EQ(game::TimeHelper::ServerTime(), 1700000000123);
    EXPECT_EQ(game::TimeHelper::LocalSecond(), 1700000000);
    game::DateTime first = game::TimeHelper::UnixDateTime();
    // The clock now ends in 923 ms, still the same second. The next 200 ms carry it to
    // 1700000001123, one second on.
    now += 800;
    EXPECT_EQ(game::TimeHelper::ServerDateTime(), first);
    EXPECT_EQ(first.UnixSeconds, 1700000000);
    now += 200;
    EXPECT_EQ(game::TimeHelper::UnixDateTime().UnixSeconds, 1700000001);
    EXPECT_EQ(game::TimeHelper::UnixTimeStamp(std::int64_t{0}).UnixSeconds, 0);
}

TEST_F(Helpers, SerializeRoundTripsAndBadBytesReachTheCaller) {
    game::Reward reward(2, 1001, 3);
    auto bytes = game::GlobalScript::Serialize(reward);
    game::Reward back = game::GlobalScript::Deserialize<game::Reward>(bytes);
    EXPECT_EQ(back.MainType, 2);
    EXPECT_EQ(back.SubType, 1001);
    EXPECT_EQ(back.Number, 3);
    EXPECT_EQ(game::GlobalScript::DeepCopy(reward).SubType, 1001);
    // A default reward gives an empty buffer, so an empty result is no sign of failure.
    EXPECT_TRUE(game::GlobalScript::Serialize(game::Reward{}).empty());
    // One byte that does not make up a whole reward must end in an exception, not in a partly
    // filled object.
    std::vector<std::uint8_t> truncated = {0x08};
    EXPECT_THROW(game::GlobalScript::Deserialize<game::Reward>(truncated), std::runtime_error);
}

}  // namespace
