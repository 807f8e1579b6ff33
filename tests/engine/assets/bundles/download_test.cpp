/*
 * Runs bundle downloads against a real HTTP server on the loopback address and checks the result,
 * the cache folder and the number of requests served. A download is a task that moves on as the
 * world steps, so the helpers step the world until the task is done. The fixture gives each test
 * its own cache folder and serves one table bundle at kPath. From there the tests cover a first
 * download, cache hits, a new version, damaged cache entries, four kinds of failure, and a
 * coroutine that downloads and registers a bundle.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "engine/assets/bundles/BundleCache.h"
#include "engine/assets/bundles/BundleDownload.h"
#include "engine/assets/bundles/Bundles.h"
#include "engine/compress/Zlib.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "tests/engine/assets/bundles/BundleFixtures.h"
#include "tests/engine/platform/http/LoopbackServer.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using tumbleroo::test::Bytes;
using tumbleroo::test::LoopbackServer;
using tumbleroo::test::TableEntries;
namespace fs = std::filesystem;

namespace {

std::uint32_t Crc(const std::vector<std::uint8_t>& bytes) {
    return compress::Crc32(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
constexpr const char* kPath = "/bundle/android/Table.zip";
std::string AsString(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Frames spaced by a millisecond of real time, since the server is real; the bound only keeps a
// broken download from hanging the suite.
bool StepUntil(World& world, const std::function<bool()>& done) {
    // A steady clock, because changes to the system time must not shorten or stretch the limit.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        world.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Plays the start-up window's part: download one bundle, then register it under its name.
class BundleLoader : public Behaviour {
public:
    std::optional<BundleResult> result;
    // Name and request are taken by value: the routine goes on after the call has returned, when
    // references to the caller's temporaries would dangle.
    Routine LoadBundle(std::string name, BundleRequest request) {
        Task<BundleResult> download = DownloadBundle(std::move(request));
        const BundleResult& r = co_await download;
        if (r.Ok()) World::Current().Get<Bundles>().Register(name, r.bundle);
        // Set last, after the registration, so a test that sees a successful result finds the
        // bundle in Bundles already.
        result = r;
    }
};
const auto kReg = Reflect<BundleLoader>("BundleTestLoader").Base<Behaviour>();

class BundleDownloads : public tumbleroo::test::WorldFixture {
protected:
    // The members declared below are initialised before this body runs, so the folder name, bundle
    // bytes and server are ready here. The cache is placed in the world explicitly, over the
    // test's own folder.
    BundleDownloads() {
        fs::remove_all(cacheDir);
        world.Emplace<BundleCache>(cacheDir);
        server.Route(kPath, {.body = AsString(tableV1)});
    }
    ~BundleDownloads() override { fs::remove_all(cacheDir); }

    BundleResult Download(World& w, BundleRequest request) {
        // Makes w the current world for the length of the call, which lets a test download in a
        // second world besides the fixture's.
        World::Scope in(w);
        Task<BundleResult> task = DownloadBundle(std::move(request));
        EXPECT_TRUE(StepUntil(w, [&] { return task.IsDone(); }));
        // After a timeout the task has no result to read, so a default one is returned; the
        // failure is already recorded.
        return task.IsDone() ? task.Result() : BundleResult{};
    }
    BundleResult Download(BundleRequest request) { return Download(world, std::move(request)); }
    BundleRequest TableV1() const { return {.url = server.Url(kPath), .version = 1, .crc = Crc(tableV1)}; }
    std::vector<fs::path> CachedFiles() const {
        std::vector<fs::path> files;
        // A directory iterator throws on a missing folder, and the constructor has removed this
        // one.
        if (fs::is_directory(cacheDir))
            for (const auto& entry : fs::directory_iterator(cacheDir)) files.push_back(entry.path());
        return files;
    }

    // Process id and test name keep tests that run at the same time out of each other's cache.
    fs::path cacheDir =
        fs::temp_directory_path() / ("tumbleroo-bundle-cache-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<std::uint8_t> tableV1 = EncodeBundle(TableEntries("1")).bytes;
    LoopbackServer server;
};

TEST_F(BundleDownloads, DownloadCheckReadByNameAndKeepInTheCache) {
    BundleResult result = Download(TableV1());
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_FALSE(result.fromCache);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(server.RequestCount(kPath), 1);
    ASSERT_TRUE(result.bundle);
    EXPECT_EQ(*result.bundle->Read("LevelSetup"), Bytes("level rows v1"));
    EXPECT_FALSE(result.bundle->Load<TextAsset>("Missing"));

    // One file, named by us: nothing of the URL or the bundle's name in it.
    std::vector<fs::path> files = CachedFiles();
    ASSERT_EQ(files.size(), 1u);
    std::string name = files[0].filename().string();
    EXPECT_EQ(name.find("Table"), std::string::npos) << name;
    EXPECT_EQ(name.find("zip"), std::string::npos) << name;
    EXPECT_EQ(name.find("android"), std::string::npos) << name;
}

TEST_F(BundleDownloads, TheSameVersionComesFromTheCacheInALaterRun) {
    ASSERT_TRUE(Download(TableV1()).Ok());
    // A second world with a cache over the same folder plays the later run; what the first one
    // kept reaches it through the files on disk. The request count staying at 1 shows that the
    // server was not asked again.
    World later;
    later.Emplace<BundleCache>(cacheDir);
    BundleResult again = Download(later, TableV1());
    ASSERT_TRUE(again.Ok()) << again.message;
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(server.RequestCount(kPath), 1);
    EXPECT_EQ(*again.bundle->Read("LevelSetup"), Bytes("level rows v1"));
}

TEST_F(BundleDownloads, ANewVersionDownloadsAgainAndReplacesTheOldOne) {
    ASSERT_TRUE(Download(TableV1()).Ok());
    std::vector<std::uint8_t> tableV2 = EncodeBundle(TableEntries("2")).bytes;
    // The same URL now serves other bytes, so it is the version number that tells the two cache
    // entries apart.
    server.Route(kPath, {.body = AsString(tableV2)});
    BundleResult second = Download({.url = server.Url(kPath), .version = 2, .crc = Crc(tableV2)});
    ASSERT_TRUE(second.Ok()) << second.message;
    EXPECT_FALSE(second.fromCache);
    EXPECT_EQ(server.RequestCount(kPath), 2);
    EXPECT_EQ(*second.bundle->Read("LevelSetup"), Bytes("level rows v2"));
    EXPECT_EQ(CachedFiles().size(), 1u);
    EXPECT_EQ(CachedFiles()[0], world.Get<BundleCache>().FileFor(server.Url(kPath), 2));
}

TEST_F(BundleDownloads, ADamagedCacheFileIsDownloadedAgain) {
    ASSERT_TRUE(Download(TableV1()).Ok());
    // The stream is a temporary, closed at the end of the statement, so the junk is on disk before
    // the next download looks.
    std::ofstream(world.Get<BundleCache>().FileFor(server.Url(kPath), 1), std::ios::binary | std::ios::trunc)
        << "junk";
    BundleResult again = Download(TableV1());
    ASSERT_TRUE(again.Ok()) << again.message;
    EXPECT_FALSE(again.fromCache);
    EXPECT_EQ(server.RequestCount(kPath), 2);
    EXPECT_TRUE(world.LogContains("downloading it again"));
}

TEST_F(BundleDownloads, ACacheEntryTakenByAFolderIsReplaced) {
    const fs::path entry = world.Get<BundleCache>().FileFor(server.Url(kPath), 1);
    // The inner folder makes the entry non-empty, so removing it takes a recursive delete.
    fs::create_directories(entry / "inside");
    ASSERT_TRUE(Download(TableV1()).Ok());
    EXPECT_FALSE(world.LogContains("cannot keep")) << "the folder was not replaced";
    EXPECT_TRUE(fs::is_regular_file(entry));
    BundleResult again = Download(TableV1());
    EXPECT_TRUE(again.fromCache);
}

TEST(BundleCache, AStoreThatCannotWriteTellsTheSystemsReason) {
    const fs::path dir = fs::temp_directory_path() / ("tumbleroo-bundle-store-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    BundleCache cache(dir);
    // A folder stands where the temporary file should go, so opening it for writing fails with the
    // system error whose text is looked for below.
    fs::create_directories(cache.FileFor("key", 1).string() + ".tmp");  // the temporary cannot be made
    auto error = cache.Store("key", 1, {1, 2, 3});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Is a directory"), std::string::npos) << *error;
    fs::remove_all(dir);
}

struct FailureCase {
    const char* name;
    // Called at run time with the fixture's server, since the URL is not known when the cases are
    // registered; a case may also add a route of its own.
    std::function<BundleRequest(LoopbackServer&, const std::vector<std::uint8_t>& bundle)> request;
    BundleError error;
};
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}
class BundleDownloadFailures : public BundleDownloads, public ::testing::WithParamInterface<FailureCase> {};

INSTANTIATE_TEST_SUITE_P(
    Kinds, BundleDownloadFailures,
    ::testing::Values(
        FailureCase{"CrcMismatch",
                    [](LoopbackServer& s, const auto& bundle) {
                        // Flipping one bit is enough to make the expected checksum differ from the
                        // real one while the archive itself stays valid.
                        return BundleRequest{.url = s.Url(kPath), .version = 1, .crc = Crc(bundle) ^ 1u};
                    },
                    BundleError::CrcMismatch},
        FailureCase{"CorruptArchive",
                    [](LoopbackServer& s, const auto&) {
                        // Starts like a zip, and the checksum given is that of the junk itself, so
                        // the CRC check passes and opening the archive has to fail.
                        std::string junk = "PK\3\4 but not really a zip archive";
                        s.Route("/bundle/android/Junk.zip", {.body = junk});
                        return BundleRequest{
                            .url = s.Url("/bundle/android/Junk.zip"), .version = 1, .crc = Crc(Bytes(junk))};
                    },
                    BundleError::CorruptArchive},
        FailureCase{"HttpStatus",
                    [](LoopbackServer& s, const auto& bundle) {
                        return BundleRequest{
                            .url = s.Url("/bundle/android/Gone.zip"), .version = 1, .crc = Crc(bundle)};
                    },
                    BundleError::HttpStatus},
        FailureCase{"Network",
                    [](LoopbackServer&, const auto& bundle) {
                        // Nothing listens on this port, so the connection fails before there is an
                        // HTTP status.
                        return BundleRequest{.url = "http://127.0.0.1:" +
                                                    std::to_string(tumbleroo::test::UnusedLoopbackPort()) +
                                                    kPath,
                                             .version = 1,
                                             .crc = Crc(bundle)};
                    },
                    BundleError::Network}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(BundleDownloadFailures, AreTheirOwnKindWithAMessageAndKeepNothing) {
    BundleResult result = Download(GetParam().request(server, tableV1));
    EXPECT_EQ(result.error, GetParam().error) << BundleErrorName(result.error) << ": " << result.message;
    EXPECT_FALSE(result.message.empty());
    EXPECT_FALSE(result.bundle);
    // A failed download must leave no file behind, or a later run could take it from the cache.
    EXPECT_TRUE(CachedFiles().empty());
}

TEST_F(BundleDownloads, ARoutineDownloadsRegistersAndLoadsByAssetName) {
    auto& loader = GameObject::Create("UpdateWnd").AddComponent<BundleLoader>();
    loader.StartCoroutine(loader.LoadBundle("Table", TableV1()));
    ASSERT_TRUE(StepUntil(world, [&] { return loader.result.has_value(); }));
    ASSERT_TRUE(loader.result->Ok()) << loader.result->message;
    auto& bundles = world.Get<Bundles>();
    ASSERT_TRUE(bundles.Load<TextAsset>("Table", "ItemInfo"));
    EXPECT_EQ(bundles.Load<TextAsset>("Table", "ItemInfo")->text(), "item rows");
    EXPECT_FALSE(bundles.Load<TextAsset>("Table", "Unknown"));
}

TEST(BundleCache, DefaultsToTheUserCacheFolder) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied into a string, because the pointer from getenv may stop being valid once setenv runs.
    std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_CACHE_HOME", "/var/tmp/xdg-cache", 1);
    EXPECT_EQ(BundleCache::DefaultDirectory(), fs::path("/var/tmp/xdg-cache/tumbleroo/bundles"));
    ::setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/someone", 1);
    // A relative XDG_CACHE_HOME is passed over in favour of .cache under HOME, which was given a
    // value just above in case it had none.
    EXPECT_EQ(BundleCache::DefaultDirectory(), fs::path(std::getenv("HOME")) / ".cache/tumbleroo/bundles");
    if (previous)
        ::setenv("XDG_CACHE_HOME", previous->c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

}  // namespace
