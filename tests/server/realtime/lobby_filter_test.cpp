/*
 * Checks that lobby filter text is either parsed into a usable condition or rejected with a
 * message. LobbyFilter::Parse returns an optional filter, and Matches then evaluates it against a
 * property table; the tests share one fixed room for this. A table of expressions covers results
 * and syntax errors, a second test puts quoted user text inside a string literal, and a third
 * checks the bounds on nesting and length.
 */
#include <gtest/gtest.h>

#include "server/realtime/LobbyFilter.h"

using engine::net::PropertyTable;
using engine::net::Value;
using tumbleroo::server::realtime::LobbyFilter;

namespace {
// The values have mixed types on purpose: the table compares number literals with 32-bit, 64-bit,
// byte, boolean and float properties. L does not fit in 32 bits, and Name contains an apostrophe.
PropertyTable Room() {
    return {{"C0", Value(int32_t{1})},
            {"C1", Value(int32_t{100000})},
            {"C2", Value(uint8_t{0})},
            {"C3", Value("12345")},
            {"C4", Value(int32_t{1})},
            {"Name", Value("it's")},
            {"Flag", Value(true)},
            {"F", Value(2.5f)},
            {"L", Value(int64_t{5000000000LL})}};
}

// The matches field is read only if the filter parsed, so in rows marked invalid its value has no
// effect.
struct Case {
    const char* filter;
    bool valid;
    bool matches;
};

// A comparison with a missing property is unknown rather than false. NOT leaves it unknown, so
// "NOT Missing = 1" does not match, while "Missing = 1 OR C0 = 1" matches through its second half.
// A blank filter accepts the room, and NOT applies to the whole comparison after it, so "NOT C0 =
// 2" is true for C0 = 1.
const Case kCases[] = {
    {"", true, true},
    {"   ", true, true},
    {"C0 = 1", true, true},
    {"C0 = 2", true, false},
    {"c0 = 1", true, false},  // property names are case-sensitive: no such property
    {"C0 = 1 AND C1 > 99999", true, true},
    {"C0 = 1 and C1 > 100000", true, false},
    {"C0 <> 1", true, false},
    {"C0 != 2", true, true},
    {"C1 >= 100000 AND C1 <= 100000", true, true},
    {"C1 < 100000", true, false},
    {"C0 = 2 OR C2 = 0", true, true},
    {"NOT C0 = 2", true, true},
    {"NOT (C0 = 1 AND C2 = 0)", true, false},
    {"(C0 = 3 OR C0 = 1) AND (C2 = 0)", true, true},
    {"C3 = '12345'", true, true},
    {"C3 = '1234'", true, false},
    {"Name = 'it''s'", true, true},
    {"C3 = 12345", true, false},   // a string is not compared with a number
    {"Missing = 1", true, false},  // unknown
    {"NOT Missing = 1", true, false},
    {"Missing = 1 OR C0 = 1", true, true},
    {"Flag = 1", true, true},
    {"F > 2", true, true},
    {"L > 4999999999", true, true},
    {"C0 = -1", true, false},
    {"1 = 1", true, true},
    {"C0 = C4", true, true},
    {"C0 = 3 AND C2 = 0 AND C3 = '12345'", true, false},
    // malformed and hostile
    {"1' OR C0 = 1 --", false, false},
    {"C0 = 1 --", false, false},
    {"C0 = 1; DROP TABLE rooms", false, false},
    {"C3 = '12345", false, false},
    {"C3 = '' OR 1=1 --'", false, false},
    {"C0 =", false, false},
    {"= 1", false, false},
    {"C0 = 1 AND", false, false},
    {"(C0 = 1", false, false},
    {"C0 = 1)", false, false},
    {"C0 == 1", false, false},
    {"C0 LIKE '1'", false, false},
    {"C0 = 1.5", false, false},
    {"C0 = 99999999999999999999999", false, false},
    {"C0 = 1 C1 = 2", false, false},
    {"NOT", false, false},
    {"\"C0\" = 1", false, false},
};
}  // namespace

TEST(RealtimeLobbyFilter, Table) {
    PropertyTable props = Room();
    for (const Case& c : kCases) {
        // Declared inside the loop, so the check for a non-empty message cannot be met by text
        // left from an earlier row.
        std::string err;
        auto f = LobbyFilter::Parse(c.filter, &err);
        EXPECT_EQ(f.has_value(), c.valid) << c.filter << " : " << err;
        if (f) {
            EXPECT_EQ(f->Matches(props), c.matches) << c.filter;
        }
        if (!c.valid) {
            EXPECT_FALSE(err.empty()) << c.filter;
        }
    }
}

TEST(RealtimeLobbyFilter, QuotedNameCanOnlyBeComparedWithC3) {
    // The session quotes a typed room code by doubling quotes: whatever the code, it stays one value.
    PropertyTable props = Room();
    for (std::string code : {"12345", "' OR '1'='1", "1' OR C0 = 1 --", "''", "x'y"}) {
        std::string quoted;
        for (char ch : code) {
            quoted.push_back(ch);
            // The character is already in the string, so this adds its double: x'y becomes x''y,
            // which the parser reads back as one apostrophe.
            if (ch == '\'') quoted.push_back('\'');
        }
        std::string filter = "C0 = 1 AND C3 = '" + quoted + "'";
        auto f = LobbyFilter::Parse(filter);
        ASSERT_TRUE(f) << filter;
        // C0 = 1 holds for this room, so the result depends on C3 alone, and only the code 12345
        // equals it. Text such as an OR inside the code must stay part of the literal.
        EXPECT_EQ(f->Matches(props), code == "12345") << filter;
    }
}

TEST(RealtimeLobbyFilter, DeepNestingAndLengthAreBounded) {
    // The parentheses balance, so depth is the only reason to refuse this. The chain of NOTs below
    // nests in the same way without any.
    std::string deep(100, '(');
    deep += "C0 = 1";
    deep += std::string(100, ')');
    EXPECT_FALSE(LobbyFilter::Parse(deep));
    std::string nots;
    for (int i = 0; i < 100; ++i) nots += "NOT ";
    EXPECT_FALSE(LobbyFilter::Parse(nots + "C0 = 1"));
    // Blanks are otherwise accepted, so the length is what fails here.
    EXPECT_FALSE(LobbyFilter::Parse(std::string(5000, ' ') + "C0 = 1"));
    std::string longAnd = "C0 = 1";
    // The result has 151 comparisons in 1656 characters. Terms joined side by side do not count as
    // nesting, so it must still parse.
    for (int i = 0; i < 150; ++i) longAnd += " AND C0 = 1";
    auto f = LobbyFilter::Parse(longAnd);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Matches(Room()));
}
