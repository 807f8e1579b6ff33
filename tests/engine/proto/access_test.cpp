// [Proto][Access] numeric members by name.
#include "engine/proto/Access.h"

#include <gtest/gtest.h>

#include "tests/engine/proto/TestRecords.h"

namespace {

using namespace prototest;
using engine::proto::GetNumber;
using engine::proto::SetNumber;

TEST(ProtoAccess, GetAndSetByName) {
    UserAttrib a;
    a.Gold = 40;
    std::int64_t v = 0;
    ASSERT_TRUE(GetNumber(a, "Gold", v));
    EXPECT_EQ(v, 40);
    ASSERT_TRUE(SetNumber(a, "Gem", -7));
    EXPECT_EQ(a.Gem, -7);
    // A name that exists but is not numeric is refused just like a missing one: the call returns
    // false.
    EXPECT_FALSE(GetNumber(a, "Name", v));  // a string is not numeric
    EXPECT_FALSE(SetNumber(a, "Missing", 1));
    // Asks about the type alone, so no record is needed.
    EXPECT_TRUE(engine::proto::HasNumber<UserAttrib>("Level"));
    EXPECT_FALSE(engine::proto::HasNumber<UserAttrib>("Avatar"));

    Scalars s;
    ASSERT_TRUE(SetNumber(s, "E", 2));
    EXPECT_EQ(s.E, Color::Blue);
    // Any nonzero number becomes true.
    ASSERT_TRUE(SetNumber(s, "B", 5));
    EXPECT_TRUE(s.B);
    // 2^32 + 3 keeps its low 32 bits, which are 3.
    ASSERT_TRUE(SetNumber(s, "I32", (std::int64_t{1} << 32) + 3));  // wraps like a cast to int
    EXPECT_EQ(s.I32, 3);
}

TEST(ProtoAccess, AddAttributesByName) {
    UserAttrib total, row;
    row.Gold = 5;
    row.Level = 2;
    total.Gold = 1;
    engine::proto::ForEachNumber(row, [&](std::string_view name, std::int64_t value) {
        std::int64_t current = 0;
        // ASSERT_TRUE returns from the lambda, not from the test, so a failure here skips just
        // this one attribute.
        ASSERT_TRUE(GetNumber(total, name, current));
        SetNumber(total, name, current + value);
    });
    // Gold is 1 + 5 and Level is 0 + 2.
    EXPECT_EQ(total.Gold, 6);
    EXPECT_EQ(total.Level, 2);
}

}  // namespace
