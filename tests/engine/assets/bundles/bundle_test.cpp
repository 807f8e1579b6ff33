/*
 * Encodes bundles in memory, opens them again and reads their entries, so the writer and the
 * reader are checked against each other. An entry is written under a file name and read under that
 * name without its extension; the extension picks the loader. Most refused archives start out well
 * formed and are then damaged or renamed, since the writer will not produce such files. The last
 * tests write a bundle to disk and keep bundles in a registry by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/assets/Resources.h"
#include "engine/assets/bundles/AssetBundle.h"
#include "engine/assets/bundles/Bundles.h"
#include "tests/engine/assets/bundles/BundleFixtures.h"

using namespace engine;
using tumbleroo::test::Bytes;
using tumbleroo::test::TableEntries;
namespace fs = std::filesystem;

namespace {

// A loader known only to these tests, to see that a bundle picks loaders by extension.
class ProbeAsset : public Asset {
public:
    std::string source;
    std::size_t size = 0;
};
// Registered during static initialisation, so the loader exists before a test opens a bundle. The
// asset keeps the source and byte count it was given, for the tests to compare.
const AssetLoaderRegistration kProbeLoader{
    {"probe.json", typeid(ProbeAsset), [](const std::vector<std::uint8_t>& bytes, const std::string& source) {
         auto asset = std::make_shared<ProbeAsset>();
         asset->source = source;
         asset->size = bytes.size();
         return asset;
     }}};

// A fatal assertion cannot be used in a function that returns a value, so a failure is only
// recorded and the returned bundle may be null.
std::shared_ptr<AssetBundle> OpenOrFail(const std::vector<std::uint8_t>& bytes) {
    AssetBundleOpen opened = AssetBundle::Open(bytes);
    EXPECT_TRUE(opened) << opened.error;
    return opened.bundle;
}

std::vector<std::uint8_t> Encode(const std::vector<BundleEntry>& entries) {
    BundleWriteResult written = EncodeBundle(entries);
    EXPECT_TRUE(written.Ok()) << written.error;
    return written.bytes;
}

// Renames an entry inside written bytes (local and central headers alike), to make archives the
// writer refuses to make. Both names must have the same length.
std::vector<std::uint8_t> Rename(std::vector<std::uint8_t> bytes, std::string_view from,
                                 std::string_view to) {
    // Writes over the name in place, so the sizes and offsets stored in the archive still hold.
    // The copy returns the position after the new name, where the next search starts.
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), from.begin(), from.end())) != bytes.end();)
        it = std::copy(to.begin(), to.end(), it);
    return bytes;
}

TEST(AssetBundle, ReadsWhatTheWriterWroteByAssetName) {
    auto bundle = OpenOrFail(Encode(TableEntries()));
    ASSERT_TRUE(bundle);
    // Sorted by name, not in the order written, with extensions gone and folders kept.
    EXPECT_EQ(bundle->Names(), (std::vector<std::string>{"Docs/Readme", "ItemInfo", "LevelSetup"}));
    ASSERT_NE(bundle->Read("LevelSetup"), nullptr);
    EXPECT_EQ(*bundle->Read("LevelSetup"), Bytes("level rows v1"));
    auto text = bundle->Load<TextAsset>("Docs/Readme");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->name(), "Docs/Readme");
}

TEST(AssetBundle, UnknownNamesAndFileNamesYieldNone) {
    auto bundle = OpenOrFail(Encode(TableEntries()));
    ASSERT_TRUE(bundle);
    // In turn: absent, with its extension, in the wrong case, without its folder, empty, and with
    // a parent step.
    for (std::string_view name : {"Nope", "LevelSetup.bytes", "levelsetup", "Readme", "", "../LevelSetup"}) {
        EXPECT_FALSE(bundle->Contains(name)) << name;
        EXPECT_EQ(bundle->Read(name), nullptr) << name;
        EXPECT_FALSE(bundle->Load<TextAsset>(name)) << name;
    }
}

TEST(AssetBundle, LoadsThroughTheLoaderOfTheExtension) {
    auto bundle = OpenOrFail(Encode({{"UI/Panel.probe.json", Bytes("{}")}, {"Plain.txt", Bytes("plain")}}));
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("UI/Panel"));
    auto probe = bundle->Load<ProbeAsset>("UI/Panel");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->size, 2u);
    EXPECT_EQ(probe->source, "bundle:UI/Panel.probe.json");
    EXPECT_TRUE(bundle->Load<TextAsset>("UI/Panel"));  // every entry also reads as text
    EXPECT_FALSE(bundle->Load<ProbeAsset>("Plain"));   // a type its loader does not make
}

TEST(AssetBundle, SameEntriesGiveTheSameBytes) {
    EXPECT_EQ(Encode(TableEntries()), Encode(TableEntries()));
}

struct BadArchive {
    const char* name;
    // A function rather than the bytes, so that the archive is built inside the running test,
    // where a failed Encode is reported against it.
    std::function<std::vector<std::uint8_t>()> bytes;
};
void PrintTo(const BadArchive& c, std::ostream* out) {
    *out << c.name;
}
class AssetBundleRefuses : public ::testing::TestWithParam<BadArchive> {};

INSTANTIATE_TEST_SUITE_P(
    Archives, AssetBundleRefuses,
    ::testing::Values(
        BadArchive{"Empty", [] { return std::vector<std::uint8_t>{}; }},
        BadArchive{"NotAZip", [] { return Bytes("this is not a zip archive at all, just text"); }},
        BadArchive{"Truncated",
                   [] {
                       auto bytes = Encode(TableEntries());
                       // A zip keeps its directory at the end, so half the file has lost it.
                       bytes.resize(bytes.size() / 2);
                       return bytes;
                   }},
        BadArchive{"DamagedContent",
                   [] {
                       // Big enough that the deflated data sits well inside the first entry.
                       auto bytes = Encode({{"Big.bytes", std::vector<std::uint8_t>(4000, 7)}});
                       // A local zip header has 30 fixed bytes and the name Big.bytes adds 9; with
                       // no extra field the data starts at 39, so this flips its second byte. A
                       // longer name would move the change into the name.
                       bytes[40] ^= 0xff;
                       return bytes;
                   }},
        BadArchive{"ParentFolderInAName",
                   [] {
                       return Rename(Encode({{"aa/evil.txt", Bytes("x")}}), "aa/evil", "../evil");
                   }},
        BadArchive{"AbsoluteName",
                   [] {
                       return Rename(Encode({{"a/evil.txt", Bytes("x")}}), "a/evil", "/aevil");
                   }},
        BadArchive{
            "TwoEntriesForOneAsset",
            [] {
                // Leaves Dup.bytes and Dup.txt, two files that both answer to the asset name Dup.
                return Rename(Encode({{"Dup.bytes", Bytes("1")}, {"Dux.txt", Bytes("2")}}), "Dux", "Dup");
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(AssetBundleRefuses, WithAMessage) {
    AssetBundleOpen opened = AssetBundle::Open(GetParam().bytes());
    EXPECT_FALSE(opened);
    EXPECT_FALSE(opened.error.empty());
}

TEST(BundleWriter, RefusesEntriesABundleMayNotHold) {
    // In turn: no entries, a parent step, an absolute path, a backslash, an empty folder part, an
    // empty name, a name that is only an extension, and two files for one asset name.
    std::vector<std::vector<BundleEntry>> cases = {
        {},
        {{"../x.txt", Bytes("x")}},
        {{"/abs.txt", Bytes("x")}},
        {{"a\\b.txt", Bytes("x")}},
        {{"a//b.txt", Bytes("x")}},
        {{"", Bytes("x")}},
        {{".bytes", Bytes("x")}},
        {{"A.txt", Bytes("x")}, {"A.bytes", Bytes("y")}},
    };
    for (const auto& entries : cases) {
        BundleWriteResult written = EncodeBundle(entries);
        EXPECT_FALSE(written.Ok()) << (entries.empty() ? "(none)" : entries[0].file);
        EXPECT_TRUE(written.bytes.empty());
    }
}

TEST(BundleWriter, WritesAFileThatOpens) {
    // The process id keeps parallel runs from sharing the file.
    fs::path file =
        fs::temp_directory_path() / ("tumbleroo-bundle-writer-" + std::to_string(::getpid()) + ".zip");
    BundleWriteResult written = WriteBundle(file, TableEntries());
    ASSERT_TRUE(written.Ok()) << written.error;
    std::vector<std::uint8_t> onDisk = ReadFileBytes(file);
    EXPECT_EQ(onDisk, written.bytes);
    auto bundle = OpenOrFail(onDisk);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("ItemInfo"));
    fs::remove(file);
}

TEST(Bundles, LoadReadsOnlyTheBundleRegisteredUnderTheName) {
    Bundles bundles;
    EXPECT_FALSE(bundles.Load<TextAsset>("Table", "LevelSetup"));
    bundles.Register("Table", OpenOrFail(Encode(TableEntries("1"))));
    EXPECT_EQ(bundles.Load<TextAsset>("Table", "LevelSetup")->text(), "level rows v1");
    EXPECT_FALSE(bundles.Load<TextAsset>("Table", "Action_1001"));
    EXPECT_FALSE(bundles.Load<TextAsset>("Action", "LevelSetup"));

    // Registering a name again swaps the whole bundle instead of merging entries, so ItemInfo,
    // present before, is no longer found.
    bundles.Register("Table", OpenOrFail(Encode({{"LevelSetup.bytes", Bytes("level rows v2")}})));
    EXPECT_EQ(bundles.Load<TextAsset>("Table", "LevelSetup")->text(), "level rows v2");
    EXPECT_FALSE(bundles.Load<TextAsset>("Table", "ItemInfo"));  // the replaced bundle is gone

    // A null bundle does not take the name out of the registry.
    bundles.Register("Table", nullptr);
    EXPECT_TRUE(bundles.Has("Table"));
}

}  // namespace
