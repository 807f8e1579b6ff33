/*
 * Exercises the table manager template with a small probe row instead of a game table. A typical
 * test writes ProbeRow.bytes into a temporary content folder, mounts it, and then calls
 * Instance(), which loads the table and logs any problem. The order matters: files, mount and
 * bundle must be in place before the first Instance() call, since later changes are not picked up.
 * Tests cover key lookup, ranges of rows sharing an ID, damaged or missing files, and the choice
 * between mounted file and bundle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "src/data/TableFile.h"
#include "src/data/TableManager.h"
#include "src/data/TableManagerLoad.h"
#include "tests/src/data/TableTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

struct ProbeRow {
    int32_t ID = 0;
    int32_t Level = 0;
    std::string Name;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ProbeRow::ID>(1), Field<&ProbeRow::Level>(2), Field<&ProbeRow::Name>(3));
    }
};

// ID and Level form the key together, with ID in the upper 32 bits, so rows may share an ID as
// long as their levels differ.
class ProbeRowManager final : public game::CompositeTableManager<ProbeRow, ProbeRowManager> {
public:
    std::int64_t Key(const ProbeRow& item) const override { return game::CompositeKey(item.ID, item.Level); }
};

}  // namespace

// An explicit instantiation has to stand in a namespace that encloses the template's own. The
// unnamed namespace does not enclose game, so it is closed before this line and reopened after it.
template class game::TableManager<ProbeRow, ProbeRowManager>;

namespace {

using ::testing::ElementsAre;
using tumbleroo::test::ContentFolder;

class TableManagerTest : public tumbleroo::test::WorldFixture {
protected:
    void Mount() { world.Get<engine::Resources>().Mount(folder.Root()); }
    static std::vector<std::string> Names(const std::vector<ProbeRow>& rows) {
        std::vector<std::string> names;
        for (const auto& r : rows) names.push_back(r.Name);
        return names;
    }
    ContentFolder folder;
};

class TableManagerKeyByte : public TableManagerTest, public ::testing::WithParamInterface<int> {};

// The parameter is the key byte the file is packed with; the rows must come back the same whatever
// its value. The non-ASCII name checks that UTF-8 text survives the round trip.
TEST_P(TableManagerKeyByte, ReadsWhatThePipelineWrites) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "one"}, {1, 2, "two"}, {2, 1, "三"}},
                                static_cast<std::uint8_t>(GetParam()));
    Mount();
    auto& tables = ProbeRowManager::Instance();
    EXPECT_THAT(Names(tables.GetAllItem()), ElementsAre("one", "two", "三"));
    ASSERT_NE(tables.GetItem(1, 2), nullptr);
    EXPECT_EQ(tables.GetItem(1, 2)->Name, "two");
    // Compares pointers, not contents: the one-argument and two-argument lookups must land on the
    // same stored row.
    EXPECT_EQ(tables.GetItem(game::CompositeKey(2, 1)), tables.GetItem(2, 1));
    EXPECT_EQ(tables.GetItem(2, 2), nullptr);
    EXPECT_TRUE(world.CapturedLog().empty());
}
// Covers both ends of the byte range, including 0, as well as values between them.
INSTANTIATE_TEST_SUITE_P(Keys, TableManagerKeyByte, ::testing::Values(0, 1, 0x5a, 0xff));

TEST_F(TableManagerTest, LoadsOncePerWorldAndKeepsItsRows) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "first"}}, 7);
    Mount();
    auto& tables = ProbeRowManager::Instance();
    // Replaces the file on disk after the table was loaded. A second load would show up as
    // "second" in the last check.
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "second"}}, 7);
    EXPECT_EQ(&ProbeRowManager::Instance(), &tables);
    EXPECT_EQ(tables.GetItem(1, 1)->Name, "first");
}

// The number logged as ID is the row's zero-based position, not its ID column: the repeats of key
// (1, 1) sit at positions 2 and 3. Lookup returns the last of them, "d", while GetAllItem still
// holds all four rows in file order.
TEST_F(TableManagerTest, DuplicateKeysLogTheLaterRowsIndexAndTheLaterRowWins) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "a"}, {2, 1, "b"}, {1, 1, "c"}, {1, 1, "d"}}, 3);
    Mount();
    auto& tables = ProbeRowManager::Instance();
    EXPECT_THAT(world.CapturedLog(),
                ElementsAre(::testing::HasSubstr("TableManager: 存在重复Key表格数据[ProbeRow] ID[2]"),
                            ::testing::HasSubstr("TableManager: 存在重复Key表格数据[ProbeRow] ID[3]")));
    EXPECT_EQ(tables.GetItem(1, 1)->Name, "d");
    EXPECT_THAT(Names(tables.GetAllItem()), ElementsAre("a", "b", "c", "d"));
}

// The key is ID * 2^32 + Level with a signed Level, so (3, -1) gives 0x2ffffffff: upper half 2,
// lower half 0xffffffff. GetItems selects by the upper half, so that row is counted with ID 2, and
// the range for ID 3 starts at offset 2 with a single row. GetItem(3, -1) still finds it, because
// it builds the same key.
TEST_F(TableManagerTest, NegativeSecondColumnBorrowsFromTheFirst) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{2, 5, "two"}, {3, -1, "three-minus-one"}, {3, 0, "three"}}, 9);
    Mount();
    auto& tables = ProbeRowManager::Instance();
    EXPECT_EQ(game::KeyHigh(game::CompositeKey(3, -1)), 2);
    EXPECT_EQ(static_cast<std::uint32_t>(game::CompositeKey(3, -1)), 0xffffffffu);
    EXPECT_EQ(tables.GetItem(3, -1)->Name, "three-minus-one");
    auto two = tables.GetItems(2);
    EXPECT_EQ(two.Offset, 0);
    EXPECT_EQ(two.Count, 2);
    auto three = tables.GetItems(3);
    EXPECT_EQ(three.Offset, 2);
    ASSERT_EQ(three.Count, 1);
    EXPECT_EQ(three[0].Name, "three");
}

TEST_F(TableManagerTest, ExtremeKeysDoNotOverflow) {
    // INT32_MIN * 2^32 is already INT64_MIN, so adding -1 steps below the 64-bit range and comes
    // round to INT64_MAX.
    EXPECT_EQ(game::CompositeKey(INT32_MIN, -1), INT64_MAX);  // wraps as two's complement would
    EXPECT_EQ(game::CompositeKey(INT32_MAX, INT32_MAX), (std::int64_t{INT32_MAX} << 32) + INT32_MAX);
    EXPECT_EQ(game::CompositeKey(-1, 0), -(std::int64_t{1} << 32));
}

// With two rows and no ID as high as 9, the empty range begins at offset 2, one past the last row.
TEST_F(TableManagerTest, GetItemsPastTheEndIsEmptyAtTheRowCount) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "a"}, {2, 1, "b"}}, 1);
    Mount();
    auto segment = ProbeRowManager::Instance().GetItems(9);
    EXPECT_EQ(segment.Offset, 2);
    EXPECT_EQ(segment.Count, 0);
    EXPECT_TRUE(segment.empty());
}

TEST_F(TableManagerTest, ForEachStopsAfterTheFirstFalse) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "a"}, {1, 2, "b"}, {1, 3, "c"}, {2, 1, "d"}}, 1);
    Mount();
    std::vector<std::string> seen;
    // The callback records a row before deciding, so "b" is seen although it returns false. "c"
    // has the same ID and shows that the walk really stopped; "d" has another ID and would not be
    // visited anyway.
    ProbeRowManager::Instance().ForEach(1, [&](const ProbeRow& r) {
        seen.push_back(r.Name);
        return r.Name != "b";
    });
    EXPECT_THAT(seen, ElementsAre("a", "b"));
}

// Written tells a file that does not exist from one that exists with no bytes; the two cases must
// log different messages.
struct BrokenFile {
    const char* Label;
    bool Written;
    std::string Bytes;
    const char* Log;
};

class TableManagerBroken : public TableManagerTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(TableManagerBroken, IsLoggedAndLeavesTheTableEmpty) {
    if (GetParam().Written) folder.WriteFile("ProbeRow.bytes", GetParam().Bytes);
    Mount();
    auto& tables = ProbeRowManager::Instance();
    EXPECT_TRUE(tables.GetAllItem().empty());
    EXPECT_EQ(tables.GetItem(1, 1), nullptr);
    EXPECT_TRUE(tables.GetItems(1).empty());
    bool called = false;
    // The lambda returns the value of the assignment, so a single call both sets the flag and asks
    // to continue.
    tables.ForEach(1, [&](const ProbeRow&) { return called = true; });
    EXPECT_FALSE(called);
    // Asserted rather than expected, because the next line indexes the first entry. It also fixes
    // that one bad file gives one log line, however many lookups follow.
    ASSERT_EQ(world.CapturedLog().size(), 1u);
    EXPECT_THAT(world.CapturedLog()[0], ::testing::HasSubstr(GetParam().Log));
}

// The length byte 0x7f announces 127 bytes but one follows, so unpacking succeeds and decoding the
// message fails. The explicit length 3 sets how many bytes are taken.
std::string NotAMessage() {
    // A valid zlib stream whose payload is a truncated length-delimited field.
    return tumbleroo::content::PackTableFile(std::string("\x0a\x7f\x08", 3), 0x21);
}
// Cuts the packed stream in half but puts the original last byte back, since that is where the key
// byte lives. The damage is then in the stream and not in the key.
std::string Truncated() {
    std::string file = tumbleroo::content::PackTableFile(std::string(200, 'x'), 0x21);
    return file.substr(0, file.size() / 2) + file.back();
}

INSTANTIATE_TEST_SUITE_P(
    Files, TableManagerBroken,
    ::testing::Values(BrokenFile{"missing", false, "", "TableManager: 找不到表格数据[ProbeRow]"},
                      BrokenFile{"empty", true, "", "TableManager: 表格数据损坏[ProbeRow]"},
                      BrokenFile{"garbage", true, "not a table at all",
                                 "TableManager: 表格数据损坏[ProbeRow]"},
                      BrokenFile{"truncated", true, Truncated(), "TableManager: 表格数据损坏[ProbeRow]"},
                      BrokenFile{"undecodable", true, NotAMessage(), "TableManager: 表格数据损坏[ProbeRow]"}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(TableManagerTest, ABombThatInflatesPastTheCapIsRefused) {
    std::string payload;
    payload.reserve(game::kMaxTablePayload + 1);
    // One byte over the cap is the smallest payload that must be refused.
    payload.assign(game::kMaxTablePayload + 1, '\0');
    folder.WriteFile("ProbeRow.bytes", tumbleroo::content::PackTableFile(payload, 0x42));
    Mount();
    EXPECT_TRUE(ProbeRowManager::Instance().GetAllItem().empty());
    EXPECT_TRUE(world.LogContains("TableManager: 表格数据损坏[ProbeRow]"));
}

TEST_F(TableManagerTest, ARegisteredBundleIsTheOnlySource) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "built-in"}}, 1);
    Mount();
    game::TableItemArray<ProbeRow> bundled{{{1, 1, "bundled"}}};
    std::string file = tumbleroo::content::PackTableFile(engine::proto::Encode(bundled), 0x33);
    // The lambda refers to file by reference, so file must outlive the load. Find is set before
    // the first Instance() call; the mounted "built-in" row would win if it were set later.
    world.Get<game::TableBundle>().Find =
        [&](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        if (name != "ProbeRow") return std::nullopt;
        return std::vector<uint8_t>(file.begin(), file.end());
    };
    EXPECT_EQ(ProbeRowManager::Instance().GetItem(1, 1)->Name, "bundled");
}

// A bundle that answers nullopt does not fall back to the mounted file, even though that file
// holds a valid row.
TEST_F(TableManagerTest, ABundleWithoutTheAssetYieldsAMissingTable) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "built-in"}}, 1);
    Mount();
    world.Get<game::TableBundle>().Find = [](const std::string&) {
        return std::optional<std::vector<uint8_t>>();
    };
    EXPECT_TRUE(ProbeRowManager::Instance().GetAllItem().empty());
    EXPECT_TRUE(world.LogContains("TableManager: 找不到表格数据[ProbeRow]"));
}

TEST_F(TableManagerTest, FirstUseBeforeTheBundleKeepsTheBuiltInRows) {
    folder.WriteTable<ProbeRow>("ProbeRow", {{1, 1, "built-in"}}, 1);
    Mount();
    // This check is also the step that loads the table, so the bundle set below arrives too late
    // to matter.
    ASSERT_EQ(ProbeRowManager::Instance().GetItem(1, 1)->Name, "built-in");
    world.Get<game::TableBundle>().Find = [](const std::string&) {
        return std::optional<std::vector<uint8_t>>();
    };
    EXPECT_EQ(ProbeRowManager::Instance().GetItem(1, 1)->Name, "built-in");
}

}  // namespace
