// [engine][platform] The settings file under faults: a write that fails at any step keeps the old
// file, and a file that cannot be read starts the defaults with a log line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/platform/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Fails one of the calls a replacement makes, with the errno a full disk gives.
class FailingCalls : public FileCalls {
public:
    // None matches no call, so everything goes through to FileCalls; any other value makes just
    // that one call report failure.
    enum class Step { None, Open, Write, Sync, Close, Rename };
    Step failing = Step::None;

    // An injected failure skips the real open, so no file is created and there is no descriptor to
    // close.
    int Open(const char* path, int flags, mode_t mode) override {
        return Fail(Step::Open) ? -1 : FileCalls::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return Fail(Step::Write) ? -1 : FileCalls::Write(fd, data, size);
    }
    int Sync(int fd) override { return Fail(Step::Sync) ? -1 : FileCalls::Sync(fd); }
    // Unlike the other overrides this one runs the real call first. Fail sets errno after it, so
    // the caller sees ENOSPC even when the real close succeeded.
    int Close(int fd) override {
        const int rc = FileCalls::Close(fd);  // the descriptor is gone either way, as with close(2)
        return Fail(Step::Close) ? -1 : rc;
    }
    int Rename(const char* from, const char* to) override {
        return Fail(Step::Rename) ? -1 : FileCalls::Rename(from, to);
    }

private:
    // errno is set only on a match. The caller's log then carries the system text for ENOSPC,
    // which the test looks for.
    bool Fail(Step step) {
        if (failing != step) return false;
        errno = ENOSPC;
        return true;
    }
};

class SettingsFile : public tumbleroo::test::WorldFixture {
protected:
    // Reads the bytes from disk without going through Settings; a file that cannot be opened gives
    // an empty string.
    std::string Content() const {
        std::ifstream in(dir / "settings.json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    tumbleroo::test::TempDir dir;
};

TEST_F(SettingsFile, AWriteThatFailsAtAnyStepKeepsTheOldFile) {
    // Declared before settings, which holds a pointer to it, so it is destroyed after settings.
    FailingCalls calls;
    Settings settings(dir / "settings.json", &calls);
    settings.SetInt("Quality", 2);
    // Save has not been called yet: SetInt alone must already have put the value on disk.
    const std::string before = Content();
    ASSERT_NE(before.find("Quality"), std::string::npos);
    using Step = FailingCalls::Step;
    for (Step step : {Step::Open, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
        calls.failing = step;
        settings.SetInt("Quality", 0);
        EXPECT_FALSE(settings.Save()) << int(step);
        EXPECT_EQ(Content(), before) << int(step);
        // The temporary file must be gone also when the failure comes after it was created, as
        // with Write or Rename.
        EXPECT_FALSE(fs::exists(dir / "settings.json.tmp")) << int(step);
    }
    EXPECT_TRUE(world.LogContains("No space left on device"));
    // 7 is the fallback for a missing key, so reading 0 proves that the value is still held in
    // memory.
    EXPECT_EQ(settings.GetInt("Quality", 7), 0) << "the running game keeps what it was told";
    calls.failing = Step::None;
    // Setting another key writes the whole set, so the Quality value that failed to reach the disk
    // in the loop gets there too.
    settings.SetInt("Shake", 1);
    Settings reread(dir / "settings.json");
    EXPECT_EQ(reread.GetInt("Quality", 7), 0);
    EXPECT_EQ(reread.GetInt("Shake"), 1);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "settings.json").c_str(), &st), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFile, AFileThatCannotBeReadStartsTheDefaults) {
    // A folder that is not empty stands where the file should be, so neither a read nor a rename
    // onto it can succeed.
    fs::create_directories(dir / "settings.json" / "inside");
    Settings settings(dir / "settings.json");
    EXPECT_FALSE(settings.HasKey("Quality"));
    EXPECT_TRUE(world.LogContains("starting with defaults"));
    settings.SetInt("Quality", 1);  // cannot take the folder's place: logged, not thrown
    EXPECT_TRUE(fs::is_directory(dir / "settings.json"));
}

TEST(SettingsText, EntriesOfTheWrongKindOrOutOfRangeAreLeftOut) {
    Settings s;
    // One bad entry does not fail the document. 4294967296 is 2^32, too big for a 32-bit int;
    // 18446744073709551615 is 2^64 - 1, too big even for a signed 64-bit one; 1e300 exceeds the
    // float range; "bad" is tagged as a string but holds a number; "no" is not an object.
    ASSERT_TRUE(
        s.Parse(R"({"a":{"t":"i","v":7},"big":{"t":"i","v":4294967296},"u":{"t":"i","v":18446744073709551615},
        "f":{"t":"f","v":0.5},"huge":{"t":"f","v":1e300},"s":{"t":"s","v":"x"},"bad":{"t":"s","v":1},"no":3})"));
    EXPECT_EQ(s.GetInt("a"), 7);
    EXPECT_FLOAT_EQ(s.GetFloat("f"), 0.5f);
    EXPECT_EQ(s.GetString("s"), "x");
    for (const char* gone : {"big", "u", "huge", "bad", "no"}) EXPECT_FALSE(s.HasKey(gone)) << gone;
    // An array at the top level is refused as a whole, unlike a bad entry inside an object.
    EXPECT_FALSE(s.Parse("[1]"));
    EXPECT_EQ(s.GetInt("a"), 7) << "a refused document leaves the values alone";
}

}  // namespace
